#include "devices/CommConfigStore.h"

#include "devices/IniValues.h"
#include "platform/FileReplace.h"
#include "platform/RegularFiles.h"

#include <unistd.h>

namespace {

// A settings file of the port components holds a few records; anything much
// larger is not one of ours and is left alone.
constexpr size_t settingsFileLimit = 16u << 20;

// A section or name that would break the file's lines cannot be stored.
bool UsableNames(const AnsiString& key, const AnsiString& name)
{
    if (key.empty() || name.empty()) return false;
    if (key.find_first_of("\r\n]") != AnsiString::npos) return false;
    if (name.find_first_of("\r\n=") != AnsiString::npos) return false;
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    if (blank(name.front()) || blank(name.back())) return false;
    return name.front() != '[' && name.front() != ';' && name.front() != '#';
}

} // namespace

bool StoreSettingsValue(const AnsiString& file, const AnsiString& key, const AnsiString& name, const AnsiString& bytes)
{
    if (file.empty() || !UsableNames(key, name)) return false;
    AnsiString text;
    if (::access(file.c_str(), F_OK) == 0) {
        const std::optional<AnsiString> old = platform::ReadRegularFile(file, settingsFileLimit);
        if (!old) return false;
        text = *old;
    }
    // Written as every file of the environment is: never half-written, a
    // link kept, a file the user may not change left alone.
    return platform::ReplaceFile(file, ini::WriteValue(text, key, name, bytes));
}

std::optional<AnsiString> LoadSettingsValue(const AnsiString& file, const AnsiString& key, const AnsiString& name)
{
    if (file.empty() || !UsableNames(key, name)) return std::nullopt;
    const std::optional<AnsiString> text = platform::ReadRegularFile(file, settingsFileLimit);
    if (!text) return std::nullopt;
    return ini::ReadValue(*text, key, name);
}
