#include "screen/media/WaveFile.h"
#include "platform/FileReplace.h"

namespace {

void PutLittleEndian(AnsiString& out, uint32_t value, int bytes)
{
    for (int k = 0; k < bytes; ++k)
        out.push_back(static_cast<char>((value >> (8 * k)) & 0xFF));
}

// The frames' bytes of the samples: whole frames only.
size_t DataSize(const WaveFormat& format, std::string_view samples)
{
    const int channels = format.channels > 0 ? format.channels : 1;
    const int bits = format.bitsPerSample > 0 ? format.bitsPerSample : 16;
    const size_t blockAlign = static_cast<size_t>(channels * ((bits + 7) / 8));
    return samples.size() / blockAlign * blockAlign;
}

// Everything before the data: the RIFF header, the format chunk and the data
// chunk's header.
AnsiString Header(const WaveFormat& format, uint32_t dataSize)
{
    const int channels = format.channels > 0 ? format.channels : 1;
    const int bits = format.bitsPerSample > 0 ? format.bitsPerSample : 16;
    const uint32_t blockAlign = static_cast<uint32_t>(channels * ((bits + 7) / 8));
    const uint32_t pad = dataSize % 2;
    AnsiString out;
    out += "RIFF";
    PutLittleEndian(out, 36 + dataSize + pad, 4);
    out += "WAVEfmt ";
    PutLittleEndian(out, 16, 4);
    PutLittleEndian(out, format.floatingPoint ? 3 : 1, 2);
    PutLittleEndian(out, static_cast<uint32_t>(channels), 2);
    PutLittleEndian(out, static_cast<uint32_t>(format.sampleRate), 4);
    PutLittleEndian(out, static_cast<uint32_t>(format.sampleRate) * blockAlign, 4);
    PutLittleEndian(out, blockAlign, 2);
    PutLittleEndian(out, static_cast<uint32_t>(bits), 2);
    out += "data";
    PutLittleEndian(out, dataSize, 4);
    return out;
}

} // namespace

namespace WaveFile {

AnsiString Bytes(const WaveFormat& format, std::string_view samples)
{
    const size_t dataSize = DataSize(format, samples);
    AnsiString out = Header(format, static_cast<uint32_t>(dataSize));
    out.reserve(out.size() + dataSize + 1);
    out.append(samples.substr(0, dataSize));
    if (dataSize % 2) out.push_back('\0');
    return out;
}

bool Write(const AnsiString& path, const WaveFormat& format, std::string_view samples)
{
    // The samples go out as they are, not copied behind the header: a long
    // recording would otherwise be held twice. The file is replaced whole, so
    // a failed write (a full disk) leaves an older one as it was.
    const size_t dataSize = DataSize(format, samples);
    const AnsiString header = Header(format, static_cast<uint32_t>(dataSize));
    const std::string_view pieces[] = { header, samples.substr(0, dataSize), std::string_view("\0", dataSize % 2) };
    return platform::ReplaceFile(path, pieces);
}

} // namespace WaveFile
