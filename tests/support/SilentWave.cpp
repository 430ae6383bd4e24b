#include "tests/support/SilentWave.h"

#include <algorithm>
#include <cstdint>
#include <fstream>

void WriteSilentWave(const std::string& path, int milliseconds)
{
    constexpr uint32_t rate = 8000;
    const uint32_t dataBytes = static_cast<uint32_t>(static_cast<uint64_t>(rate) * milliseconds / 1000);
    std::ofstream out(path, std::ios::binary);
    auto put = [&](uint32_t value, int bytes) {
        for (int k = 0; k < bytes; ++k)
            out.put(static_cast<char>((value >> (8 * k)) & 0xff));
    };
    out << "RIFF";
    put(36 + dataBytes, 4);
    out << "WAVEfmt ";
    put(16, 4);
    put(1, 2); // PCM
    put(1, 2); // mono
    put(rate, 4);
    put(rate, 4); // bytes a second
    put(1, 2); // bytes a sample
    put(8, 2); // bits a sample
    out << "data";
    put(dataBytes, 4);
    // 8-bit samples are unsigned: silence is their middle.
    const std::string second(rate, static_cast<char>(0x80));
    for (uint32_t written = 0; written < dataBytes; written += rate)
        out.write(second.data(), std::min<uint32_t>(rate, dataBytes - written));
}
