#include "platform/TrustedFiles.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

std::string UserName(uid_t uid)
{
    std::vector<char> room;
    struct passwd user;
    struct passwd* found = nullptr;
    if (WithRoom(room, [&](char* buffer, size_t size) { return ::getpwuid_r(uid, &user, buffer, size, &found); }) == 0
        && found)
        return user.pw_name;
    return std::to_string(uid);
}

std::string GroupName(gid_t gid)
{
    std::vector<char> room;
    struct group group;
    struct group* found = nullptr;
    if (WithRoom(room, [&](char* buffer, size_t size) { return ::getgrgid_r(gid, &group, buffer, size, &found); }) == 0
        && found)
        return group.gr_name;
    return std::to_string(gid);
}

// The owners whose files may run as our code: root, the running user, and
// the owner of the running executable, who chose this process's code already.
class TrustedOwners {
public:
    TrustedOwners()
        : user(::geteuid())
    {
        struct stat executable;
        // The file itself, not the link: /proc/self/exe names the image that
        // runs even when it was started through a link.
        executableOwner = ::stat("/proc/self/exe", &executable) == 0 ? executable.st_uid : 0;
    }
    bool Trust(uid_t uid) const { return uid == 0 || uid == user || uid == executableOwner; }

private:
    uid_t user;
    uid_t executableOwner;
};

// The account list is read through one enumeration per process: its position
// is shared by every caller.
std::mutex accountListGuard;

// True unless the account list, read in full, shows that no account but
// `uid` has `gid` as its primary group. A list that cannot be read, or that
// does not hold `uid` himself (an account service that does not enumerate),
// proves nothing, and the group counts as shared.
bool OtherAccountHasPrimaryGroup(uid_t uid, gid_t gid)
{
    const std::lock_guard<std::mutex> lock(accountListGuard);
    std::vector<char> room(16384);
    struct passwd account;
    struct passwd* found = nullptr;
    bool sawOwner = false;
    bool other = false;
    bool complete = false;
    ::setpwent();
    for (;;) {
        const int error = ::getpwent_r(&account, room.data(), room.size(), &found);
        // An entry too large for the room is offered again once it grows.
        if (error == ERANGE && room.size() < (1u << 20)) {
            room.resize(room.size() * 2);
            continue;
        }
        if (error != 0 || !found) {
            complete = error == ENOENT;
            break;
        }
        if (account.pw_uid == uid) {
            sawOwner = true;
        } else if (account.pw_gid == gid) {
            other = true;
            break;
        }
    }
    ::endpwent();
    return other || !complete || !sawOwner;
}

// True when `gid` is the private group of the user `uid`: his primary group,
// named as he is, nobody else's primary group and listing no other member.
// Nobody but he writes through it.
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
    // The group file lists only supplementary members: an account whose
    // primary group this is writes through the group bit as well.
    return !OtherAccountHasPrimaryGroup(uid, gid);
}

// With an access list the group bits are its mask, the most that any named
// user or group on the list is granted.
bool HasAccessList(const std::string& path)
{
    return ::lgetxattr(path.c_str(), "system.posix_acl_access", nullptr, 0) > 0;
}

// How a reason names the file or folder at `path` that fails: "it" when
// that is the path judged, so that the line does not name it twice.
std::string Shown(const std::string& path, const std::string& judged)
{
    return path == judged ? std::string("it") : path;
}

// Who, besides its owner, may write the file or folder at `path`: empty
// when nobody may, else the reason that names them.
std::string OtherWriters(const struct stat& info, const std::string& path, const std::string& judged)
{
    if (info.st_mode & S_IWOTH) return "others may write " + Shown(path, judged);
    if (!(info.st_mode & S_IWGRP)) return {};
    if (HasAccessList(path)) return "an access list may let others write " + Shown(path, judged);
    if (!IsPrivateGroup(info.st_uid, info.st_gid))
        return "group " + GroupName(info.st_gid) + " may write " + Shown(path, judged);
    return {};
}

std::string OwnedBy(const struct stat& info, const std::string& path, const std::string& judged)
{
    return "user " + UserName(info.st_uid) + " owns " + Shown(path, judged);
}

// Why the folder at `path`, on the way to a trusted file, is not safe; empty
// when it is: a trusted owner's, and either nobody else may write it, or it
// is sticky and `entry` (what lies below it on the way, at `entryPath`) is a
// trusted owner's, which others then cannot rename or remove.
std::string UnsafeFolder(const TrustedOwners& owners, const struct stat& folder, const std::string& path,
    const struct stat& entry, const std::string& entryPath, const std::string& judged)
{
    if (!S_ISDIR(folder.st_mode)) return path + " is not a folder";
    if (!owners.Trust(folder.st_uid)) return OwnedBy(folder, path, judged);
    std::string writers = OtherWriters(folder, path, judged);
    if (writers.empty()) return {};
    if (!(folder.st_mode & S_ISVTX)) return writers;
    return owners.Trust(entry.st_uid) ? std::string() : OwnedBy(entry, entryPath, judged);
}

std::string Failure(const char* what, const std::string& path, int error)
{
    return std::string(what) + " " + path + " (" + std::strerror(error) + ")";
}

std::mutex reportedGuard;
std::set<std::string> reported;

} // namespace

FileTrust JudgeFile(const std::string& path, std::string* resolved, std::string* why)
{
    std::string reason;
    std::string& because = why ? *why : reason;
    const TrustedOwners owners;
    struct stat named;
    if (path.empty() || ::lstat(path.c_str(), &named) != 0) return FileTrust::Missing;
    if (S_ISLNK(named.st_mode) && !owners.Trust(named.st_uid)) {
        because = OwnedBy(named, path, path);
        return FileTrust::Untrusted;
    }
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real) {
        if (errno == ENOENT) return FileTrust::Missing;
        because = Failure("cannot resolve", "it", errno);
        return FileTrust::Untrusted;
    }
    const std::string target = real;
    std::free(real);

    // Down from the root, each folder with the entry below it; the resolved
    // path holds no link, so lstat sees what an open will go through.
    std::string folder = "/";
    struct stat folderInfo;
    struct stat entryInfo;
    if (::lstat("/", &folderInfo) != 0) {
        because = Failure("cannot examine", "/", errno);
        return FileTrust::Untrusted;
    }
    size_t slash = 0;
    for (;;) {
        const size_t next = target.find('/', slash + 1);
        const std::string entry = target.substr(0, next);
        if (::lstat(entry.c_str(), &entryInfo) != 0) {
            because = Failure("cannot examine", Shown(entry, path), errno);
            return FileTrust::Untrusted;
        }
        because = UnsafeFolder(owners, folderInfo, folder, entryInfo, entry, path);
        if (!because.empty()) return FileTrust::Untrusted;
        if (next == std::string::npos) break;
        folder = entry;
        folderInfo = entryInfo;
        slash = next;
    }
    if (!S_ISREG(entryInfo.st_mode))
        because = Shown(target, path) + " is not a regular file";
    else if (!owners.Trust(entryInfo.st_uid))
        because = OwnedBy(entryInfo, target, path);
    else
        because = OtherWriters(entryInfo, target, path);
    if (!because.empty()) return FileTrust::Untrusted;
    if (resolved) *resolved = target;
    return FileTrust::Trusted;
}

void ReportUntrusted(const std::string& path, const std::string& why)
{
    const std::lock_guard<std::mutex> lock(reportedGuard);
    if (!reported.insert(path).second) return;
    std::fprintf(stderr, "quorvatine: skipped %s: %s\n", path.c_str(), why.c_str());
}

std::string TrustedPath(const std::string& path)
{
    std::string resolved;
    std::string why;
    switch (JudgeFile(path, &resolved, &why)) {
    case FileTrust::Trusted:
        return resolved;
    case FileTrust::Untrusted:
        ReportUntrusted(path, why);
        break;
    case FileTrust::Missing:
        break;
    }
    return {};
}

} // namespace platform
