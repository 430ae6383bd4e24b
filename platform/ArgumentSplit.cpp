#include "platform/ArgumentSplit.h"
#include "platform/AnsiText.h"

namespace platform {

namespace {

void AppendUtf8(std::string& text, char32_t character)
{
    if (character < 0x80) {
        text += static_cast<char>(character);
    } else if (character < 0x800) {
        text += static_cast<char>(0xC0 | (character >> 6));
        text += static_cast<char>(0x80 | (character & 0x3F));
    } else if (character < 0x10000) {
        text += static_cast<char>(0xE0 | (character >> 12));
        text += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (character & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (character >> 18));
        text += static_cast<char>(0x80 | ((character >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (character & 0x3F));
    }
}

} // namespace

bool isUnicodeSpace(char32_t c)
{
    if (c == 0x20 || (c >= 0x09 && c <= 0x0D) || c == 0x85 || c == 0xA0) return true;
    // The separators beyond Latin-1 (categories Zs, Zl and Zp).
    return c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F
        || c == 0x3000;
}

std::vector<std::string> splitArguments(const AnsiString& parameters)
{
    std::vector<std::string> arguments;
    std::string current;
    // Quotes are counted until something else comes: one opens or closes a
    // group, two are an empty group (nothing), the third of a run is a
    // literal quote and starts the count again.
    int quotes = 0;
    bool quoted = false;
    for (const char byte : parameters) {
        const char32_t character = byteToCharacter(static_cast<unsigned char>(byte));
        if (character == U'"') {
            if (++quotes == 3) {
                quotes = 0;
                current += '"';
            }
            continue;
        }
        if (quotes == 1) quoted = !quoted;
        quotes = 0;
        if (!quoted && isUnicodeSpace(character)) {
            if (!current.empty()) arguments.push_back(std::move(current));
            current.clear();
        } else {
            AppendUtf8(current, character);
        }
    }
    if (!current.empty()) arguments.push_back(std::move(current));
    return arguments;
}

} // namespace platform
