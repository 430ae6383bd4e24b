#pragma once

#include <string>

// Whether a file may run as code of this process: a module to load, or a
// program in whose folder modules are looked for. Whoever may change the file,
// or any folder on the way to it, could put his own code there and have it
// run as the user who starts the program, so only root and that user may.
//
// The rule, for the file that `path` leads to once its links are resolved:
// - the file is a regular file, and it and every folder from the root down to
//   it are owned by root or by the running (effective) user;
// - nobody else may write the file;
// - nobody else may write a folder on the way, or the folder is sticky and
//   the entry below it is root's or the user's own: in a sticky folder others
//   may add entries but cannot rename or remove one that is not theirs, which
//   is how a program of ours may sit in a shared folder such as /tmp;
// - a link named by `path` is itself root's or the user's, so that a link
//   another user planted cannot choose which of our files is loaded.
// "Nobody else may write" lets the group write when the group is its owner's
// private group (named as the owner, its primary group, with no other
// member): a build made under a umask of 002 has such files and folders. A
// group bit that is an access list's mask may grant others: it is refused.
//
// Only root or the user can change what passes, so what is checked is what
// a later open of the same path finds.
namespace platform {

enum class FileTrust { Missing, Trusted, Untrusted };

// Judges `path` as above. Missing when nothing (or a dangling link) is there.
// When trusted, `resolved` (if given) receives the path with its links
// resolved, the one to open.
FileTrust JudgeFile(const std::string& path, std::string* resolved = nullptr);

// Says on standard error, in one line, that the file at `path` was passed
// over because it is not trusted. Each path is named once per process.
void ReportUntrusted(const std::string& path);

// The path to open for `path` (its links resolved) when it is trusted; empty
// when nothing is there or it is not trusted, which is then reported.
std::string TrustedPath(const std::string& path);

} // namespace platform
