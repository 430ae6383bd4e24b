#pragma once

#include "base/Values.h"

// Where the environment finds itself: its own executable (read for an
// appended program and copied into stand-alone executables), its folder and
// its settings file. Tests point all three into a temporary folder.
struct IdePaths {
    AnsiString executable;
    // With its trailing separator.
    AnsiString programFolder;
    AnsiString settingsFile;

    // The settings file lies beside the executable of a program run from its
    // own folder (a build, an unpacked copy); for an installed program, or
    // when that folder cannot be written by the user or may be written by
    // anyone else (another owner, a group or others may write it), in the
    // user's configuration folder under the same name.
    static IdePaths ForExecutable(const AnsiString& executable);
    // The environment's folder among the user's configuration folders: under
    // $XDG_CONFIG_HOME when that is an absolute path, else under
    // $HOME/.config. Not made here.
    static AnsiString UserConfigFolder();
    // The path of the running program's own executable.
    static AnsiString RunningExecutable();
};
