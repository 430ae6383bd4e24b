#include "platform/AnsiText.h"

namespace platform {

namespace {

// The characters of the bytes 0x80 to 0x9F; every other byte is its own code point.
constexpr char16_t highControlRange[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 0x80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 0x88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 0x90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 0x98
};

} // namespace

char32_t byteToCharacter(unsigned char byte)
{
    if (byte >= 0x80 && byte <= 0x9F) return highControlRange[byte - 0x80];
    return byte;
}

bool characterToByte(char32_t character, char& byte)
{
    if (character < 0x80 || (character >= 0xA0 && character <= 0xFF)) {
        byte = static_cast<char>(character);
        return true;
    }
    for (int k = 0; k < 32; ++k) {
        if (highControlRange[k] == character) {
            byte = static_cast<char>(0x80 + k);
            return true;
        }
    }
    return false;
}

} // namespace platform
