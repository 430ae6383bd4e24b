#include "runner/IdePaths.h"
#include "runner/ProgramFolders.h"
#include "support/FileNames.h"

#include <cstdlib>
#include <filesystem>
#include <limits.h>
#include <stdlib.h>
#include <sys/auxv.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {
constexpr const char* settingsName = "Quorvatine.INI";
// The environment's name among the user's configuration folders; no
// organization folder above it.
constexpr const char* applicationName = "Quorvatine";

AnsiString Variable(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// True when the settings may lie in `folder`: the user may write it, and
// nobody else may. A folder that another user owns, or that its group or
// others may write (sticky or not), would let someone else make the file
// first, or read the recent files out of it. Any group bit counts, even for
// a group of the owner's alone: the settings then only move to the
// configuration folder, which is always safe.
bool OnlyTheUserWrites(const AnsiString& folder)
{
    struct stat info;
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return false;
    if (info.st_uid != 0 && info.st_uid != ::geteuid()) return false;
    if (info.st_mode & (S_IWGRP | S_IWOTH)) return false;
    return ::access(folder.c_str(), W_OK) == 0;
}
} // namespace

AnsiString IdePaths::UserConfigFolder()
{
    const AnsiString configHome = Variable("XDG_CONFIG_HOME");
    if (!configHome.empty() && configHome[0] == '/') return configHome + "/" + applicationName;
    // Without a home the root stands in for it (and adds no "/" of its own).
    AnsiString home = FileNames::CleanPath(Variable("HOME"));
    if (home == "/") home.clear();
    return home + "/.config/" + applicationName;
}

IdePaths IdePaths::ForExecutable(const AnsiString& executable)
{
    IdePaths paths;
    paths.executable = executable;
    const size_t slash = executable.find_last_of('/');
    paths.programFolder = slash == AnsiString::npos ? AnsiString("./") : executable.substr(0, slash + 1);
    paths.settingsFile = paths.programFolder + settingsName;
    // An installed program's folder belongs to the install, which removes
    // what it put there and nothing else: its settings would outlive it.
    if (ProgramFolders::IsInstalled(executable) || !OnlyTheUserWrites(paths.programFolder)) {
        const AnsiString folder = UserConfigFolder();
        // A folder that cannot be made shows when the settings are saved.
        std::error_code ignored;
        std::filesystem::create_directories(folder, ignored);
        paths.settingsFile = folder + "/" + settingsName;
    }
    return paths;
}

AnsiString IdePaths::RunningExecutable()
{
    char buffer[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n > 0) return AnsiString(buffer, static_cast<size_t>(n));
    // Without /proc: the file that exec was given, made absolute with its
    // links resolved. Empty when even that is gone.
    const char* started = reinterpret_cast<const char*>(::getauxval(AT_EXECFN));
    if (!started) return {};
    char* resolved = ::realpath(started, nullptr);
    if (!resolved) return {};
    AnsiString path = resolved;
    std::free(resolved);
    return path;
}
