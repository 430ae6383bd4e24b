#pragma once

#include "base/Values.h"

// Finding a program by its bare name on the search path, as the system's own
// exec functions would, so that a run starts what a shell would start.
namespace FileNames {

// A regular file (links followed) that this process may execute.
bool IsExecutableFile(const AnsiString& path);

// The first folder of PATH (split at ":", empty entries skipped; with PATH
// unset, the system's default path) that holds `name` as an executable regular
// file (links followed). A relative folder counts from the current folder.
// The answer is absolute and cleaned (see CleanPath); empty when no folder
// has it.
AnsiString FindOnSearchPath(const AnsiString& name);

} // namespace FileNames
