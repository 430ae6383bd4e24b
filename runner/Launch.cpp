#include "runner/Launch.h"

#include "builtins/ProgramName.h"
#include "devices/CaptureBridge.h"
#include "devices/QelmBridge.h"
#include "interpreter/Durnix_class.h"
#include "interpreter/RunHooks.h"
#include "platform/ModuleFiles.h"
#include "platform/NoticeBox.h"
#include "platform/Termination.h"
#include "runner/ExecutableImage.h"
#include "runner/HeadlessRun.h"
#include "runner/IdePaths.h"
#include "runner/ProgramFolders.h"
#include "runner/ProgramRunner.h"
#include "runner/WindowParts.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// A stand-alone executable started with --headless runs its own program with
// no display; other arguments are ignored.
int RunAppendedProgramHeadless(int argc, char** argv, const AnsiString& executable)
{
    AnsiString program;
    if (ExecutableImage::LoadAppendedProgram(executable, program) != ExecutableImage::AppendedResult::Found) {
        std::fprintf(stderr, "quorvatine: cannot read the program of %s\n", executable.c_str());
        return static_cast<int>(ProgramRunner::Status::CannotRun);
    }
    HeadlessRun headless(argc, argv, HeadlessRun::Naming::Executable);
    DeferredScreen& screen = headless.Screen();
    RunHooks::SetHiddenProgram(true);
    RunHooks::SetFromExecutable(true);
    ProgramName::Set(executable);
    screen.PrepareForRun();
    auto run = std::make_unique<Durnix_Class>(screen);
    const int ended = run->Run(program);
    screen.AfterRun();
    std::fflush(stdout);
    return static_cast<int>(ended ? ProgramRunner::Status::Ended : ProgramRunner::Status::RunTimeError);
}

// Starts the environment, the headless runner or a stand-alone executable's
// run, as the arguments and the executable ask.
int LaunchFor(int argc, char** argv)
{
    const AnsiString executable = IdePaths::RunningExecutable();
    const bool compiled = !ExecutableImage::IsIdeExecutable(executable);
    ProgramFolders::UseModuleFolders(executable);
    // The USB board and image-capture libraries come only from the program's
    // folders, once, window or headless, at their first use; they are freed
    // at exit. The environment's lie beside it; a stand-alone executable
    // looks where it looks for its modules. Neither is looked for before a
    // run uses it: the search itself names a library that another user
    // planted, at every start of a program that never touches a board.
    const size_t slash = executable.rfind('/');
    const std::string folder = slash == AnsiString::npos ? platform::ExecutableFolder() : executable.substr(0, slash);
    const auto holding = [compiled, folder](const char* file) {
        return [compiled, folder, file] { return compiled ? platform::FolderHolding(file) : folder; };
    };
    devices::Qelm().LoadOnFirstCall(holding("libqelm.so"));
    devices::Capture().LoadOnFirstCall(holding("libqcapture.so"));
    bool headless = false;
    for (int k = 1; k < argc; ++k)
        headless = headless || std::strcmp(argv[k], "--headless") == 0;
    if (headless)
        return compiled ? RunAppendedProgramHeadless(argc, argv, executable) : ProgramRunner::Main(argc, argv);
    // Until the window module is in, a box is shown without it: the one box
    // that may come is the one saying that the module cannot be found.
    static platform::NoticeMessageBoxes notices;
    platform::setMessageBoxes(&notices);
    return Window().environmentMain(argc, argv);
}

} // namespace

int LaunchMain(int argc, char** argv)
{
    // A termination signal stops the run as Stop does, in every kind of run;
    // once the run has let go of its ports and files and the environment has
    // closed, the process ends by that signal.
    platform::InstallTerminationHandlers();
    const int status = LaunchFor(argc, argv);
    platform::EndIfTerminated();
    return status;
}
