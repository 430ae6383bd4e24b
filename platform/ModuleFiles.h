#pragma once

#include <string>
#include <vector>

namespace platform {

// The folder of the running executable, from /proc/self/exe ("." when unknown).
std::string ExecutableFolder();

// The folders a module of the program (a shared library built with it) is
// looked for in, by absolute path, first to last: the executable's own
// folder, then those that `further` answers. A stand-alone executable usually
// lives away from the environment that made it, so the runner names the
// environment's folder and the installed program's there. `further` is asked
// only once a module is missing beside the executable, so that a program
// whose modules lie beside it pays nothing for the search.
using FurtherModuleFolders = std::vector<std::string> (*)();
void setFurtherModuleFolders(FurtherModuleFolders further);
// Every folder looked in, in order, without repeats.
std::vector<std::string> ModuleFolders();

// Every candidate module is taken only when platform/TrustedFiles.h trusts
// it: a file that a user other than root, the running user and the owner of
// the running executable planted, or may change, in a folder looked in is
// passed over, and standard error names it and says why (once).

// Loads the module at `path` as dlopen with `mode` would, when it is trusted;
// null otherwise (and when nothing is there).
void* OpenModule(const std::string& path, int mode);

// The first folder of ModuleFolders() that holds a trusted `file`; the
// executable's folder when none does.
std::string FolderHolding(const char* file);

// Finds a module in ModuleFolders(). Returns the address of `entry` in the
// module, or null when no folder holds a trusted module with it (dlerror()
// then says why, when one failed to load). With `global` the module's symbols
// serve the modules loaded after it.
// The module stays loaded until the process ends: objects it made may live
// that long.
void* FindModuleEntry(const char* file, const char* entry, bool global);

} // namespace platform
