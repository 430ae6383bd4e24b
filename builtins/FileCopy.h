#pragma once

#include "base/Values.h"

#include <cstdint>

// Copies a file. Results: the number of bytes copied, or -1 when the source
// cannot be read, -2 when the target cannot be made or may not be written (it
// exists and overwrite is off, it is a folder, a link that leads nowhere, a
// file the user may not write, a link or file another user put in a shared
// folder, or its folder refuses), -3 when reading or writing failed on the way
// (a full disk among them, also one without room to keep the old bytes of a
// target changed in place).
//
// Without overwrite the target is made anew with the source's permission bits
// (less the umask); a failed copy removes the partial target it made.
//
// With overwrite the target is taken as a plain open for writing would take
// it, and replaced only once the whole copy is on the disk
// (platform::ReplaceFileFrom): a link is written through and stays a link, an
// existing file keeps its mode and owner, a file with several names stays one
// file, a failure keeps the old target, and a file copied onto itself
// survives. The bytes stream through in chunks, however large the file.
namespace FileCopy {

// The permission bits of a target made anew (less the umask).
enum class NewFileBits { Source, Plain0666 };

double Copy(
    const AnsiString& sourcePath, const AnsiString& targetPath, bool overwrite, NewFileBits bits = NewFileBits::Source);

} // namespace FileCopy
