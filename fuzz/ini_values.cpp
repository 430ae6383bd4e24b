#include "devices/IniValues.h"
#include "fuzz/FuzzSupport.h"

#include <cstddef>
#include <cstdint>

// Settings files of the port components as they may be found on disk: any
// text reads without harm, and a value written into it reads back byte for
// byte while the values beside it stay as they were.

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text = fuzz::Text(data, size);
    const auto before = ini::ReadValue(text, "S", "other");
    ini::ReadValue(text, "", "");
    // The value written is the input's tail: every byte is tried in a value.
    const std::string bytes = text.substr(text.size() / 2);
    const std::string written = ini::WriteValue(text, "S", "name", bytes);
    if (ini::ReadValue(written, "S", "name") != bytes) __builtin_trap();
    if (ini::ReadValue(written, "S", "other") != before) __builtin_trap();
    if (ini::DecodeValue(ini::EncodeValue(text)) != text) __builtin_trap();
    return 0;
}
