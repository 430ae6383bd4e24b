#pragma once

#include "base/Values.h"

#include <optional>

// Writing where other users may make files too: /tmp, a class's shared folder.
// There another user can plant a symbolic link under the name a program is
// about to write (leading to a file of the writer's own, which the write would
// then destroy), or make the file first (and receive what is written). Linux
// guards plain opens against both when the machine asks for it
// (fs.protected_symlinks, fs.protected_regular), but a whole-file writer that
// resolves links itself and opens the resolved name, or opens an existing file
// without O_CREAT, goes round those guards. The same rules are applied here,
// whatever the machine's settings.
namespace platform {

// The name, free of symbolic links, of the file that writing to path reaches
// (which need not exist yet), found as open(2) finds it: every link on the
// way is followed. In a sticky folder that others or the group may write, a
// link is followed only when its owner is the user or the folder's owner, and
// an existing file there is reached only when its owner is the user or the
// folder's owner; anything else is refused as a protected open refuses it
// (EACCES). A name whose last link leads nowhere is refused too (ENOENT): it
// would otherwise become a plain file where the link was. Nothing, with errno
// telling why, when the name cannot be a file (ENOTDIR, ELOOP, ...).
std::optional<AnsiString> ResolveForWriting(const AnsiString& path);

} // namespace platform
