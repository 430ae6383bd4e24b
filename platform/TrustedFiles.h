#pragma once

#include <string>

// Whether a file may run as code of this process: a module to load, or a
// program in whose folder modules are looked for. Whoever may change the file,
// or any folder on the way to it, could put his own code there and have it
// run as the user who starts the program. The trusted owners are root, the
// running (effective) user, and the owner of the running executable: he
// already decides what code this process runs, so trusting his modules as
// well gives him nothing he does not have. This is what lets a user run a
// program, and its modules, that another user built or installed in his own
// folders.
//
// The rule, for the file that `path` leads to once its links are resolved:
// - the file is a regular file, and it and every folder from the root down to
//   it are owned by a trusted owner;
// - nobody else may write the file;
// - nobody else may write a folder on the way, or the folder is sticky and
//   the entry below it is a trusted owner's: in a sticky folder others may
//   add entries but cannot rename or remove one that is not theirs, which is
//   how a program of ours may sit in a shared folder such as /tmp;
// - a link named by `path` is itself a trusted owner's, so that a link
//   another user planted cannot choose which of our files is loaded.
// "Nobody else may write" lets the group write when the group is its owner's
// private group: named as the owner, his primary group, no other account's
// primary group and with no other member listed. A build made under a umask
// of 002 has such files and folders. The group file lists only supplementary
// members, so the account list is read for primary ones; when it cannot be
// read in full, the group counts as shared. A group bit that is an access
// list's mask may grant others: it is refused.
//
// Only a trusted owner can change what passes, so what is checked is what a
// later open of the same path finds.
namespace platform {

enum class FileTrust { Missing, Trusted, Untrusted };

// Judges `path` as above. Missing when nothing (or a dangling link) is there.
// When trusted, `resolved` (if given) receives the path with its links
// resolved, the one to open. When untrusted, `why` (if given) receives the
// reason, naming the file or folder that fails ("it" for `path` itself):
// "user U owns F", "others may write F", "group G may write F", ...
FileTrust JudgeFile(const std::string& path, std::string* resolved = nullptr, std::string* why = nullptr);

// Says on standard error, in one line, that the file at `path` was passed
// over and `why` ("quorvatine: skipped PATH: WHY"). Each path is named once
// per process.
void ReportUntrusted(const std::string& path, const std::string& why);

// The path to open for `path` (its links resolved) when it is trusted; empty
// when nothing is there or it is not trusted, which is then reported.
std::string TrustedPath(const std::string& path);

} // namespace platform
