#include "devices/CommConfigStore.h"

#include "devices/IniValues.h"
#include "platform/RegularFiles.h"

#include <climits>
#include <cstdlib>

#include <sys/stat.h>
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

// The file's new text goes to a scratch file beside it that then takes its
// place, so that a failed write leaves the old file whole. The new file keeps
// the old one's permissions (a new one may be read by all).
bool ReplaceFile(const AnsiString& file, const AnsiString& text)
{
    AnsiString target = file;
    if (char resolved[PATH_MAX]; ::realpath(file.c_str(), resolved) != nullptr) target = resolved;
    struct stat old { };
    const mode_t mode = ::stat(target.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
    AnsiString scratch = target + ".XXXXXX";
    const int descriptor = ::mkstemp(scratch.data());
    if (descriptor < 0) return false;
    bool written = platform::WriteAll(descriptor, text.data(), text.size()) && ::fchmod(descriptor, mode) == 0
        && ::fsync(descriptor) == 0;
    written = ::close(descriptor) == 0 && written;
    if (written) written = ::rename(scratch.c_str(), target.c_str()) == 0;
    if (!written) ::unlink(scratch.c_str());
    return written;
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
    return ReplaceFile(file, ini::WriteValue(text, key, name, bytes));
}

std::optional<AnsiString> LoadSettingsValue(const AnsiString& file, const AnsiString& key, const AnsiString& name)
{
    if (file.empty() || !UsableNames(key, name)) return std::nullopt;
    const std::optional<AnsiString> text = platform::ReadRegularFile(file, settingsFileLimit);
    if (!text) return std::nullopt;
    return ini::ReadValue(*text, key, name);
}
