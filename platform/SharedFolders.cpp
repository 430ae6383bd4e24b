#include "platform/SharedFolders.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// The kernel follows at most 40 links in one lookup.
constexpr int MostLinks = 40;

// A folder where others may make and remove names of their own, but not
// those of anyone else.
bool IsSharedFolder(const struct stat& folder)
{
    return (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & (S_IWOTH | S_IWGRP)) != 0;
}

// Whether the user may go through (or write) what owner made in the folder
// folderPath ("" for the root): anywhere but a shared folder, only what the
// user or the folder's owner made.
bool MayUse(const AnsiString& folderPath, uid_t owner)
{
    if (owner == ::geteuid()) return true;
    struct stat folder { };
    if (::stat(folderPath.empty() ? "/" : folderPath.c_str(), &folder) != 0) return false;
    return !IsSharedFolder(folder) || owner == folder.st_uid;
}

// Puts the names of text, the first last, on top of the names still to look
// at, so that they are looked at first.
void PushNames(const AnsiString& text, std::vector<AnsiString>& pending)
{
    std::vector<AnsiString> names;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t slash = std::min(text.find('/', start), text.size());
        if (slash > start) names.push_back(text.substr(start, slash - start));
        start = slash + 1;
    }
    pending.insert(pending.end(), names.rbegin(), names.rend());
}

std::optional<AnsiString> ReadLink(const AnsiString& link, size_t size)
{
    AnsiString text(size > 0 ? size + 1 : 4096, '\0');
    for (;;) {
        const ssize_t got = ::readlink(link.c_str(), text.data(), text.size());
        if (got < 0) return std::nullopt;
        if (static_cast<size_t>(got) < text.size()) {
            text.resize(static_cast<size_t>(got));
            return text;
        }
        text.resize(text.size() * 2); // the link grew since it was measured
    }
}

} // namespace

std::optional<AnsiString> ResolveForWriting(const AnsiString& path)
{
    if (path.empty()) {
        errno = ENOENT;
        return std::nullopt;
    }
    // The folders reached so far, none of them a link: "" is the root.
    AnsiString resolved;
    if (path[0] != '/') {
        char* here = ::getcwd(nullptr, 0);
        if (here == nullptr) return std::nullopt;
        resolved = here;
        std::free(here);
        if (resolved == "/") resolved.clear();
    }
    // A name that ends in a slash names a folder, as it does for open(2).
    const bool namesFolder = path.back() == '/';
    std::vector<AnsiString> pending;
    PushNames(path, pending);
    int links = 0;
    bool throughLastLink = false;
    while (!pending.empty()) {
        const AnsiString name = std::move(pending.back());
        pending.pop_back();
        const bool last = pending.empty();
        if (name == ".") continue;
        if (name == "..") {
            resolved.erase(resolved.rfind('/') == AnsiString::npos ? 0 : resolved.rfind('/'));
            continue;
        }
        const AnsiString candidate = resolved + "/" + name;
        struct stat status { };
        if (::lstat(candidate.c_str(), &status) != 0) {
            // A new file is made under the last name, unless a link led
            // there: a link that leads nowhere stays a link.
            if (errno != ENOENT || !last || throughLastLink) return std::nullopt;
            if (namesFolder) {
                errno = EISDIR;
                return std::nullopt;
            }
            return candidate;
        }
        if (S_ISLNK(status.st_mode)) {
            if (++links > MostLinks) {
                errno = ELOOP;
                return std::nullopt;
            }
            if (!MayUse(resolved, status.st_uid)) {
                errno = EACCES;
                return std::nullopt;
            }
            const std::optional<AnsiString> text = ReadLink(candidate, static_cast<size_t>(status.st_size));
            if (!text) return std::nullopt;
            if (last) throughLastLink = true;
            if (!text->empty() && (*text)[0] == '/') resolved.clear();
            PushNames(*text, pending);
            continue;
        }
        if (!last && !S_ISDIR(status.st_mode)) {
            errno = ENOTDIR;
            return std::nullopt;
        }
        // A folder is left for the writer to refuse; any other file that is
        // there already is written only where the user may write it.
        if (last && !S_ISDIR(status.st_mode)) {
            if (namesFolder) {
                errno = ENOTDIR;
                return std::nullopt;
            }
            if (!MayUse(resolved, status.st_uid)) {
                errno = EACCES;
                return std::nullopt;
            }
        }
        resolved = candidate;
    }
    return resolved.empty() ? AnsiString("/") : resolved;
}

} // namespace platform
