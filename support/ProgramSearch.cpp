/*
 * Finds a program by its bare name. SearchPath supplies the folder list, and FindOnSearchPath
 * splits it at ":". Each candidate is made absolute against the current folder, tested with
 * IsExecutableFile, and returned through CleanPath.
 */
#include "support/ProgramSearch.h"
#include "support/FileNames.h"

#include <cstdlib>
#include <paths.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FileNames {

namespace {

// An unset PATH searches the C library's default; a set but empty one
// searches nothing.
AnsiString SearchPath()
{
    if (const char* path = std::getenv("PATH")) return path;
#ifdef _PATH_DEFPATH
    return _PATH_DEFPATH;
#else
    // confstr counts the terminating NUL, and 0 means there is no value.
    const size_t size = ::confstr(_CS_PATH, nullptr, 0);
    if (size == 0) return {};
    AnsiString path(size, '\0');
    ::confstr(_CS_PATH, path.data(), size);
    // Drops the NUL that confstr wrote.
    path.resize(size - 1);
    return path;
#endif
}

} // namespace

bool IsExecutableFile(const AnsiString& path)
{
    struct stat status { };
    // stat follows links, and access checks execute permission with the process's real ids.
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

AnsiString FindOnSearchPath(const AnsiString& name)
{
    if (name.empty()) return {};
    const AnsiString folders = SearchPath();
    const AnsiString current = CurrentFolder();
    size_t start = 0;
    // A trailing ":" leaves nothing more to read, and an empty entry is skipped.
    while (start < folders.size()) {
        size_t end = folders.find(':', start);
        if (end == AnsiString::npos) end = folders.size();
        const AnsiString entry = folders.substr(start, end - start);
        start = end + 1;
        if (entry.empty()) continue;
        // The name is appended as given, so a name holding "/" is looked up beneath each folder.
        AnsiString candidate = CleanPath(entry) + "/" + name;
        if (candidate[0] != '/') candidate = current + "/" + candidate;
        // The first executable hit wins, in PATH order.
        if (IsExecutableFile(candidate)) return CleanPath(candidate);
    }
    return {};
}

} // namespace FileNames
