#pragma once

#include "base/Values.h"

#include <vector>

// Where the installed program lives, and where a program looks for its
// modules. An install puts the program and its modules in one folder of its
// own (the install folder) and, in the prefix's bin/ folder, a command that
// is a link to the program.
namespace ProgramFolders {

// The command's path seen from the install folder ("../../bin/quorvatine").
AnsiString CommandFromInstallFolder();

// The folders of the installed program, most likely first: the install
// folder this build was configured for (under the install prefix), then the
// folder of the program that the "quorvatine" command on the search path
// leads to (an install into another prefix), when platform/TrustedFiles.h
// trusts that program (an untrusted one is named on standard error). Only
// those that exist.
std::vector<AnsiString> InstalledFolders();

// True when `executable` is an installed program: it lies in the install
// folder this build was configured for, or its prefix's command leads to it.
bool IsInstalled(const AnsiString& executable);

// Makes the modules be looked for, after the executable's own folder, in the
// folder of the environment that made a stand-alone `executable` (recorded in
// it), then in InstalledFolders().
void UseModuleFolders(const AnsiString& executable);

} // namespace ProgramFolders
