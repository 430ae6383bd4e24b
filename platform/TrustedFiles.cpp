#include "platform/TrustedFiles.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <grp.h>
#include <mutex>
#include <pwd.h>
#include <set>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

bool OwnedByRootOrUs(const struct stat& info)
{
    return info.st_uid == 0 || info.st_uid == ::geteuid();
}

// Calls `lookup(buffer, size)` with a buffer that grows while it answers
// ERANGE (the account databases' way of asking for more room); answers its
// last result.
template <typename Lookup> int WithRoom(std::vector<char>& buffer, Lookup lookup)
{
    buffer.resize(16384);
    int error;
    while ((error = lookup(buffer.data(), buffer.size())) == ERANGE && buffer.size() < (1u << 20))
        buffer.resize(buffer.size() * 2);
    return error;
}

// True when `gid` is the private group of the user `uid`: his primary group,
// named as he is, listing no other member. Nobody but he writes through it.
bool IsPrivateGroup(uid_t uid, gid_t gid)
{
    std::vector<char> userRoom;
    struct passwd user;
    struct passwd* userFound = nullptr;
    if (WithRoom(userRoom, [&](char* room, size_t size) { return ::getpwuid_r(uid, &user, room, size, &userFound); })
        || !userFound || user.pw_gid != gid)
        return false;
    const std::string name = user.pw_name;
    std::vector<char> groupRoom;
    struct group group;
    struct group* groupFound = nullptr;
    if (WithRoom(groupRoom, [&](char* room, size_t size) { return ::getgrgid_r(gid, &group, room, size, &groupFound); })
        || !groupFound || name != group.gr_name)
        return false;
    for (char** member = group.gr_mem; member && *member; ++member) {
        if (name != *member) return false;
    }
    return true;
}

// With an access list the group bits are its mask, the most that any named
// user or group on the list is granted.
bool HasAccessList(const std::string& path)
{
    return ::lgetxattr(path.c_str(), "system.posix_acl_access", nullptr, 0) > 0;
}

bool WritableByOthers(const struct stat& info, const std::string& path)
{
    if (info.st_mode & S_IWOTH) return true;
    if (!(info.st_mode & S_IWGRP)) return false;
    return !IsPrivateGroup(info.st_uid, info.st_gid) || HasAccessList(path);
}

// A folder on the way to a trusted file: root's or ours, and either nobody
// else may write it, or it is sticky and `entry` (what lies below it on the
// way) is root's or ours, which others then cannot rename or remove.
bool SafeFolder(const struct stat& folder, const std::string& path, const struct stat& entry)
{
    if (!S_ISDIR(folder.st_mode) || !OwnedByRootOrUs(folder)) return false;
    if (!WritableByOthers(folder, path)) return true;
    return (folder.st_mode & S_ISVTX) && OwnedByRootOrUs(entry);
}

std::mutex reportedGuard;
std::set<std::string> reported;

} // namespace

FileTrust JudgeFile(const std::string& path, std::string* resolved)
{
    struct stat named;
    if (path.empty() || ::lstat(path.c_str(), &named) != 0) return FileTrust::Missing;
    if (S_ISLNK(named.st_mode) && !OwnedByRootOrUs(named)) return FileTrust::Untrusted;
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real) return errno == ENOENT ? FileTrust::Missing : FileTrust::Untrusted;
    const std::string target = real;
    std::free(real);

    // Down from the root, each folder with the entry below it; the resolved
    // path holds no link, so lstat sees what an open will go through.
    std::string folder = "/";
    struct stat folderInfo;
    struct stat entryInfo;
    if (::lstat("/", &folderInfo) != 0) return FileTrust::Untrusted;
    size_t slash = 0;
    for (;;) {
        const size_t next = target.find('/', slash + 1);
        const std::string entry = target.substr(0, next);
        if (::lstat(entry.c_str(), &entryInfo) != 0) return FileTrust::Untrusted;
        if (!SafeFolder(folderInfo, folder, entryInfo)) return FileTrust::Untrusted;
        if (next == std::string::npos) break;
        folder = entry;
        folderInfo = entryInfo;
        slash = next;
    }
    if (!S_ISREG(entryInfo.st_mode) || !OwnedByRootOrUs(entryInfo) || WritableByOthers(entryInfo, target))
        return FileTrust::Untrusted;
    if (resolved) *resolved = target;
    return FileTrust::Trusted;
}

void ReportUntrusted(const std::string& path)
{
    const std::lock_guard<std::mutex> lock(reportedGuard);
    if (!reported.insert(path).second) return;
    std::fprintf(stderr, "quorvatine: skipped %s: another user owns it or may change it\n", path.c_str());
}

std::string TrustedPath(const std::string& path)
{
    std::string resolved;
    switch (JudgeFile(path, &resolved)) {
    case FileTrust::Trusted:
        return resolved;
    case FileTrust::Untrusted:
        ReportUntrusted(path);
        break;
    case FileTrust::Missing:
        break;
    }
    return {};
}

} // namespace platform
