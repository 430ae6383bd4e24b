// Makes a stand-alone executable as File > Create EXE does, from the
// environment named (an installed one, a copy of the build), so that scripts
// can make one without driving the editor.
//   make_executable ENVIRONMENT TARGET PROGRAM.bas
#include "interpreter/ProgramFiles.h"
#include "runner/ExecutableImage.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fputs("usage: make_executable ENVIRONMENT TARGET PROGRAM.bas\n", stderr);
        return 2;
    }
    AnsiString program;
    if (ProgramFiles::ReadBytes(argv[3], program) != ProgramFiles::ReadResult::Ok) {
        std::fprintf(stderr, "make_executable: cannot read %s\n", argv[3]);
        return 2;
    }
    // The editor hands over its lines joined with CR LF.
    return ExecutableImage::CreateExecutable(argv[1], argv[2], ProgramFiles::NormaliseLineEnds(program), 1) ? 0 : 1;
}
