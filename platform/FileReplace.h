#pragma once

#include "base/Values.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>

#include <sys/types.h>

// Writing a whole file so that it is never found half-written: every file the
// environment writes for the user (programs, binary programs, executables,
// settings, pictures) goes through here.
//
// The new bytes go to a scratch file beside the target; every byte is written
// and checked, the scratch file is flushed to the disk, and only then does it
// take the target's place. On any failure the scratch file is removed, an
// existing target keeps its old bytes, and the answer is false with errno
// telling why. A signal that would end the process at once waits until the
// write has finished (platform/Termination.h), so that the file is wholly
// old or wholly new and no scratch file is left.
//
// The target is taken as a plain open for writing would take it:
// - a file the user may not write is refused (EACCES, EROFS, EPERM), also
//   when a scratch file could be made beside it;
// - a symbolic link is written through: the file it leads to is replaced and
//   the link stays a link; a link that leads nowhere is refused (ENOENT), as
//   it would otherwise become a plain file where the link was;
// - in a sticky folder that others or the group may write (/tmp, a shared
//   folder), a link is followed only when its owner is the user or the
//   folder's owner, and an existing file is written only when its owner is
//   the user or the folder's owner; anything else is refused (EACCES), as
//   Linux refuses a plain open there when it guards such folders, whether
//   this machine does or not (platform/SharedFolders.h);
// - a folder is refused (EISDIR), and so is anything else that is not a
//   regular file (EINVAL);
// - a file under more than one name (hard links) stays one file under all of
//   them: its bytes are changed in place, after the disk space they need has
//   been set aside, and put back when writing them fails. The same is done
//   when no scratch file can be made beside it (a folder that lets the user
//   change its files but not make new ones, a name at the length limit), and
//   when the file belongs to someone the new one could not be given to (a
//   file the user may write but does not own): a replaced file would become
//   the user's, and a sticky folder would refuse the replacement. The old
//   bytes are first copied to an unnamed scratch file (beside the file, or in
//   the temporary folder), never held in memory; without room for them the
//   write fails (ENOSPC) before the file changed. Where the file system
//   cannot set space aside, such a file is refused rather than risked
//   (EOPNOTSUPP).
namespace platform {

struct ReplaceOptions {
    // The permission bits of the file written. Without them an existing file
    // keeps its bits and its owner, and a new one gets newFileMode less the
    // umask, as a plain create would.
    std::optional<mode_t> mode;
    // The permission bits a new file is made with, less the umask, as for
    // open(2).
    mode_t newFileMode = 0666;
};

// The new bytes in turns: each call answers the next ones (valid until the
// next call), an empty view once all were given, or nothing when they could
// not be had (errno telling why; the old file is then kept).
using ChunkReader = std::function<std::optional<std::string_view>()>;

// Writes the pieces one after another as the whole new file.
bool ReplaceFile(const AnsiString& path, std::span<const std::string_view> pieces, const ReplaceOptions& options = {});
bool ReplaceFile(const AnsiString& path, std::string_view bytes, const ReplaceOptions& options = {});
// Writes what next gives as the whole new file without holding it all, for
// files too large to keep in memory. expectedSize is the number of bytes next
// is expected to give: a file changed in place has that much space set aside
// before anything changes (and more as more comes). next is called only once
// the target was taken: a failure after its first call is one of writing
// (keeping a changed file's old bytes included), not a refused target.
bool ReplaceFileFrom(
    const AnsiString& path, const ChunkReader& next, uint64_t expectedSize, const ReplaceOptions& options = {});

} // namespace platform
