// Times the editor window's tab switch between two 20,000-line programs, the
// self-detection that reads the whole executable when its name is not the
// environment's, the step hook in a 20,000-line program, the debug window's
// wait, and the help window. Run it under the offscreen platform; it is not
// part of the tests.

#include "interpreter/Durnix_class.h"

#include "ide/CodesHelpForm.h"
#include "ide/DebugForm.h"
#include "ide/DurnixEditForm.h"
#include "ide/FindForm.h"
#include "ide/Forms.h"
#include "ide/IdeDialogs.h"
#include "ide/VTableForm.h"
#include "interpreter/RunHooks.h"
#include "platform/gui/QtEventLoop.h"
#include "runner/ExecutableImage.h"
#include "runner/IdePaths.h"
#include "screen/ScreenForm.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <unistd.h>

namespace {

// The program is a comment line carrying the name, then `lines` lines that cycle through the six
// body lines, each ended by CRLF: 7 lines give the name line, Body[0] to Body[5], then Body[0]
// again. The two files thus differ only in their first line.
std::string SampleProgram(int lines, const char* name)
{
    static const char* const Body[] = {
        "' comment line",
        "for i = 1 to 100 // loop",
        "  x = sin(i) * 3.25e2 + 0x1F",
        "  print \"value: \", x",
        "next",
        "if a and not b then gosub Work",
    };
    std::string text = std::string("' ") + name + "\r\n";
    for (int n = 0; n < lines; ++n) {
        text += Body[n % 6];
        text += "\r\n";
    }
    return text;
}

double Milliseconds(QElapsedTimer& timer)
{
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// Steps through every statement of a program without waiting.
class CountingDebugger : public DebugHook {
public:
    int stops = 0;
    bool SteppingOn() const override { return true; }
    // Only counts the call, so the time measured is the interpreter's cost of reaching each stop
    // and never a wait.
    void StepAt(int, int, int, const AnsiString&, Variables_Class*, Expression_Class*, const bool&) override
    {
        ++stops;
    }
};

void StepTimes()
{
    TScreenForm screen;
    screen.SetHeadless(std::tmpfile(), std::tmpfile());
    std::string program;
    for (int n = 0; n < 20000; ++n)
        program += "x = 1\r\n";
    CountingDebugger debugger;
    // The debugger is a local of this function; it is cleared at the end before it goes out of
    // scope, so no later run calls a destroyed hook.
    RunHooks::SetDebugger(&debugger);
    screen.PrepareForRun();
    Durnix_Class run(screen);
    QElapsedTimer timer;
    timer.start();
    run.Run(program);
    const double ms = Milliseconds(timer);
    RunHooks::SetDebugger(nullptr);
    // std::max keeps the division from being by zero when the run reached no stop.
    std::printf("step hook over 20,000 lines: %.4f ms a stop over %d stops (target below 1 ms at line 20,000)\n",
        ms / std::max(1, debugger.stops), debugger.stops);
}

void WaitCpu()
{
    TVTableForm vtable;
    TDebugForm form(vtable);
    bool stopped = false;
    // The first wait also builds and paints the window for the first time;
    // the second is the wait alone, as at every later stop.
    for (const char* which : { "first", "later" }) {
        // Queued 5 s ahead to end the wait as a Step click would. Process CPU time (std::clock) is
        // compared with wall time, so a wait of 5000 ms that used 20 ms of CPU meets the target.
        QTimer::singleShot(5000, &form, [&form] { form.StepBtnClick(); });
        const std::clock_t before = std::clock();
        QElapsedTimer timer;
        timer.start();
        form.DebugWait("waiting", nullptr, nullptr, stopped);
        const double cpu = 1000.0 * static_cast<double>(std::clock() - before) / CLOCKS_PER_SEC;
        std::printf("a %s debug wait of %.0f ms used %.1f ms of CPU (target below 50 ms for 5 s)\n", which,
            Milliseconds(timer), cpu);
    }
}

void HelpTimes(TFindForm& find)
{
    const AnsiString file = QCoreApplication::applicationDirPath().toStdString() + "/Quorvatine_HelpFile.rtf";
    TCodesHelpForm help(file, find);
    QElapsedTimer timer;
    timer.start();
    help.show();
    // Lets the queued show and paint events run before the timer is read, so they count in the
    // opening time.
    QCoreApplication::processEvents();
    std::printf("help window opened with its document in %.1f ms (%s; target below 500 ms)\n", Milliseconds(timer),
        help.DocumentLoaded() ? "loaded" : "document missing");
    // The worst single change is kept over every tree item and every entry of the four lists;
    // choices counts them all.
    double worst = 0;
    int choices = 0;
    for (QTreeWidgetItemIterator it(help.TreeView1); *it; ++it, ++choices) {
        timer.restart();
        help.TreeView1->setCurrentItem(*it);
        worst = std::max(worst, Milliseconds(timer));
    }
    for (QComboBox* box : { help.CommandsBox, help.FunctionsBox, help.ConstantsBox, help.AllVerbsBox })
        for (int k = 0; k < box->count(); ++k, ++choices) {
            timer.restart();
            help.ListChoice(box, k);
            worst = std::max(worst, Milliseconds(timer));
        }
    std::printf("help topic and list choices: %.2f ms worst of %d (target below 50 ms)\n", worst, choices);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    // Runs wait on the application's events, as in the environment.
    platform::setEventLoop(&platform::QtEventLoop());
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    for (const char* name : { "one", "two" })
        std::ofstream(folder + "/" + name + ".bas", std::ios::binary) << SampleProgram(20000, name);

    ScriptedIdeDialogs dialogs;
    TDurnixEditForm form(IdePaths::ForExecutable(folder + "/quorvatine"), dialogs);
    form.resize(1024, 768);
    form.show();
    QCoreApplication::processEvents();
    form.OpenFile(folder + "/one.bas", false);
    form.OpenFile(folder + "/two.bas", false);

    constexpr int switches = 20;
    double worst = 0;
    double total = 0;
    for (int k = 0; k < switches; ++k) {
        QElapsedTimer timer;
        timer.start();
        // k % 2 alternates between tabs 0 and 1, so each of the 20 passes changes tab.
        form.Tabs()->setCurrentIndex(k % 2);
        QCoreApplication::processEvents();
        const double ms = Milliseconds(timer);
        worst = std::max(worst, ms);
        total += ms;
    }
    std::printf("tab switch, 20,000 lines each: %.2f ms average, %.2f ms worst (target below 50 ms)\n",
        total / switches, worst);

    // A copy of this program under another name is read whole to look for
    // an appended program.
    char own[4096];
    // readlink does not end the text with a zero; sizeof own - 1 leaves room for the one set
    // below. On failure this measurement is skipped.
    const ssize_t n = ::readlink("/proc/self/exe", own, sizeof own - 1);
    if (n > 0) {
        own[n] = 0;
        const std::string copy = folder + "/renamed";
        ExecutableImage::CopyFileBinary(own, copy, 1);
        QElapsedTimer timer;
        timer.start();
        constexpr int runs = 20;
        bool ide = true;
        for (int k = 0; k < runs; ++k)
            ide = ExecutableImage::IsIdeExecutable(copy) && ide;
        std::printf("self-detection of a renamed executable: %.2f ms (%s)\n", Milliseconds(timer) / runs,
            ide ? "environment" : "stand-alone");
    }

    StepTimes();
    WaitCpu();
    HelpTimes(*form.FindForm());
    return 0;
}
