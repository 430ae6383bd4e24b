// The interpreter's tables name members "slots", which Qt's headers define as
// a macro: they come first.
#include "interpreter/Durnix_class.h"

#include "ide/DebugForm.h"
#include "ide/VTableForm.h"
#include "interpreter/ProgramFiles.h"
#include "interpreter/RunHooks.h"
#include "platform/MessageBoxes.h"
#include "platform/gui/QtText.h"
#include "screen/ScreenForm.h"
#include "tests/support/RunHarness.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextCursor>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace {

// Every stop and every evaluation closes its block in the trace with this line of 100 dashes, so
// each expected trace lists it after each entry or group of results.
const std::string separator(100, '-');

// The debug window installed as the run's debugger. Each wait is answered by
// the next scripted action (Step when none is left); what the window showed at
// each wait is recorded.
class DebugFormTest : public ::testing::Test {
protected:
    // The run-time screen is made first. onWait answers each stop in place of a user's click, and
    // selectInEditor records the selection the window asks for instead of touching an editor.
    void SetUp() override
    {
        TestScreen();
        form.onWait = [this] {
            // The caption is read before the answer runs, so it records what the Debug Off button
            // said while stopped, not what the answer changed it to.
            captions.push_back(platform::fromQString(form.DebugOffBtn->text()));
            // The front action is copied out before pop_front destroys it, so the function is
            // still alive while it runs. Once the queue is empty every further stop is answered
            // with Step, so a test scripts only the stops that differ.
            auto action = answers.empty() ? std::function<void()>([this] { form.StepBtnClick(); }) : answers.front();
            if (!answers.empty()) answers.pop_front();
            action();
        };
        // Each selection is kept as "line,column,length"; for example the statement "y = x + 1",
        // indented by two spaces on the program's fifth line, gives "5,3,9".
        form.selectInEditor = [this](int line, int column, int length) {
            selections.push_back(std::to_string(line) + "," + std::to_string(column) + "," + std::to_string(length));
        };
        // From here every RunProgram call sends its stops to this window. TearDown clears the
        // debugger before the members are destroyed, so no later run reaches a destroyed form.
        RunHooks::SetDebugger(&hook);
    }
    void TearDown() override
    {
        RunHooks::SetDebugger(nullptr);
        form.hide();
        vtable.hide();
    }

    // Splits the trace memo at each newline. An empty memo gives no lines rather than one empty
    // line, which the test of a fresh run's empty view relies on; a text ending in a newline would
    // give a last empty entry.
    std::vector<std::string> Trace() const
    {
        std::vector<std::string> lines;
        const AnsiString text = platform::fromQString(form.Memo1->toPlainText());
        size_t start = 0;
        while (start <= text.size() && !text.empty()) {
            const size_t end = text.find('\n', start);
            lines.push_back(text.substr(start, end == AnsiString::npos ? AnsiString::npos : end - start));
            if (end == AnsiString::npos) break;
            start = end + 1;
        }
        return lines;
    }

    // Members are built in declaration order: the form takes the variables window by reference and
    // the hook takes the form, so these three must stay in this order.
    TVTableForm vtable;
    TDebugForm form { vtable };
    DebugWindowHook hook { form };
    // Scripted answers, used front to back, one per stop, across every run of a test.
    std::deque<std::function<void()>> answers;
    // Collected over all runs of a test and never reset between them, so counts include earlier
    // runs.
    std::vector<std::string> captions;
    std::vector<std::string> selections;
};

TEST_F(DebugFormTest, SteppingStopsAtEachStatementAndSkipsWhatTheBoxesIgnore)
{
    // The comment line and the empty line are skipped while both ignore boxes are checked, so only
    // the three statements stop, each answered with the default Step.
    const RunResult result = RunProgram("stepping\nx = 5\n// a note\n\n  y = x + 1\nprint y\n");
    EXPECT_EQ(result.output, "6\n");
    EXPECT_EQ(Trace(),
        (std::vector<std::string> { "About to execute (2,1):x = 5", separator, "About to execute (5,3):y = x + 1",
            separator, "About to execute (6,1):print y", separator }));
    // Columns count from 1, and the length is the statement's own text without its leading spaces:
    // "x = 5" gives 2,1,5.
    EXPECT_EQ(selections, (std::vector<std::string> { "2,1,5", "5,3,9", "6,1,7" }));
    // While stepping the button reads "Stepping &Off" at every stop; once the run is over it reads
    // "&DebugOff" again.
    EXPECT_EQ(captions, (std::vector<std::string>(3, "Stepping &Off")));
    EXPECT_EQ(platform::fromQString(form.DebugOffBtn->text()), "&DebugOff");
    EXPECT_FALSE(form.Stopped());

    // Without the ignore boxes the comment and the empty line stop too.
    form.IgnoreComments->setChecked(false);
    form.IgnoreEmpties->setChecked(false);
    RunProgram("stepping\n// a note\n\nprint 1\n");
    // The last stop, at (5,1), is the empty line after the program's final newline, which the
    // empty-line box skipped in the first run.
    EXPECT_EQ(Trace(),
        (std::vector<std::string> { "About to execute (2,1):// a note", separator, "About to execute (3,1):", separator,
            "About to execute (4,1):print 1", separator, "About to execute (5,1):", separator }));
}

TEST_F(DebugFormTest, DebugOffWhileStoppedRunsOnWithoutStopping)
{
    // Only the first stop is answered by script: DebugOff at a stop turns stepping off, so the
    // other prints run with no further stop.
    answers = { [this] { form.DebugOffBtnClick(); } };
    const RunResult result = RunProgram("stepping\nprint 1\nprint 2\nprint 3\n");
    EXPECT_EQ(result.output, "1\n2\n3\n");
    EXPECT_EQ(captions.size(), 1u);
    EXPECT_FALSE(form.SteppingFlag());

    // Not stopped, DebugOff switches debugging off.
    form.SetDebugOn(true);
    form.show();
    // With no stop pending, the same button turns debugging off and hides the window.
    form.DebugOffBtnClick();
    EXPECT_FALSE(form.DebugOnFlag());
    EXPECT_FALSE(form.isVisible());

    // The stepping statement turns stepping off again, and closing the window
    // while stopped does the same as DebugOff.
    answers = { [this] { form.close(); } };
    // The close at the first stop turns stepping off, so nothing stops until the later stepping
    // statement; the stops are then print 3 and print 4, answered with Step.
    RunProgram("stepping\nprint 1\nstepping 0\nprint 2\nstepping\nprint 3\nprint 4\n");
    // One wait from this test's first run plus three from this one.
    EXPECT_EQ(captions.size(), 4u);
    EXPECT_EQ(Trace(),
        (std::vector<std::string> { "About to execute (2,1):print 1", separator, "About to execute (6,1):print 3",
            separator, "About to execute (7,1):print 4", separator }));
}

TEST_F(DebugFormTest, WatchExpressionsEvaluateInTheScopeOfTheStop)
{
    answers = { [this] { form.StepBtnClick(); },
        [this] {
            // The items are split at backslashes and trimmed, and the empty piece after the last
            // backslash is dropped, leaving x, x * 2 + 0.5, nothere and x +. This runs at the
            // second stop, where x is already 5.
            form.ExpressionsList->setText(" x \\ x * 2 + 0.5\\ nothere \\ x +  \\ ");
            form.EvaluateBClick();
            form.StepBtnClick();
        } };
    const RunResult result = RunProgram("stepping\nx = 5\ny = x + 1\nprint y\n");
    EXPECT_EQ(result.output, "6\n");
    EXPECT_EQ(result.errorNumber, 0);
    EXPECT_TRUE(result.boxes.empty());
    const std::vector<std::string> trace = Trace();
    // Three stops give two entries each, and the four results plus their separator make five more:
    // 3 × 2 + 5 = 11, with the results at positions 4 to 8.
    ASSERT_EQ(trace.size(), 11u);
    EXPECT_EQ(std::vector<std::string>(trace.begin() + 4, trace.begin() + 9),
        (std::vector<std::string> { "{x}=5", "{x * 2 + 0.5}=10.5", "{nothere}=Error...Could not Evaluate",
            "{x +}=Error...Could not Evaluate", separator }));

    // With no stop nothing is evaluated.
    form.ResetView();
    // After ResetView there is no stop to evaluate in, so even a constant expression is reported
    // as an error.
    form.ExpressionsList->setText("1 + 1");
    form.EvaluateBClick();
    EXPECT_EQ(Trace(), (std::vector<std::string> { "{1 + 1}=Error...Could not Evaluate", separator }));
}

TEST_F(DebugFormTest, WatchExpressionsSeeTheRunsMatch)
{
    answers = { [this] {
        // re_start reads a group's position from the match the program made: "(b)(c)" on "abc"
        // puts the second group at the third character, giving 3.
        form.ExpressionsList->setText("re_start(2)");
        form.EvaluateBClick();
        form.StepBtnClick();
    } };
    // The stepping statement comes after the search, so the only stop is before print 1.
    RunProgram("x = re_Setup(\"(b)(c)\")\nx = re_search(\"abc\")\nstepping\nprint 1\n");
    EXPECT_EQ(Trace(),
        (std::vector<std::string> { "About to execute (4,1):print 1", separator, "{re_start(2)}=3", separator }));
}

TEST_F(DebugFormTest, EvaluateOnSteppingRepeatsTheListAtEachStop)
{
    answers = { [this] {
                   form.ExpressionsList->setText("n");
                   // Checked during the first stop, after that stop's entry was written, so
                   // evaluation begins at the next stop.
                   form.AutoEvaluateExpressions->setChecked(true);
                   form.StepBtnClick();
               },
        [this] { form.StepBtnClick(); } };
    RunProgram("n = 1\nstepping\nn = 2\nn = 3\n");
    // At the stop before n = 3, n is 2, and the evaluation follows that stop's own entry.
    EXPECT_EQ(Trace(),
        (std::vector<std::string> { "About to execute (3,1):n = 2", separator, "About to execute (4,1):n = 3",
            separator, "{n}=2", separator }));
}

TEST_F(DebugFormTest, DebugStatementWaitsOnlyWithDebugOn)
{
    // Filled by the first answer with the variables window's text at that stop.
    std::vector<std::string> variables;
    answers = { [&] {
                   form.ViewVTableClick();
                   variables.push_back(vtable.ListText());
                   form.StepBtnClick();
               },
        [this] { form.DebugOffBtnClick(); } };
    // The first debug statement comes before debugon and neither writes nor waits. The next two
    // wait; the DebugOff answer at the bare debug turns debugging off, so "off now" is neither
    // written nor waited at.
    const RunResult result
        = RunProgram("a = 1\ns = \"x\"\ndebug \"a is \"; a, \"!\"\ndebugon\ndebug \"a is \"; a, \"!\"\ndebug\n"
                     "debug \"off now\"\nprint \"end\"\n");
    EXPECT_EQ(result.output, "end\n");
    // At debug stops the button reads "&DebugOff", not the stepping caption.
    EXPECT_EQ(captions, (std::vector<std::string> { "&DebugOff", "&DebugOff" }));
    // The bare debug statement writes an empty entry.
    EXPECT_EQ(Trace(), (std::vector<std::string> { "a is    1!", separator, "", separator }));
    // Texts are listed without quotes at a stop.
    EXPECT_EQ(variables,
        (std::vector<std::string> { "Integer   a   ___________________________  1\n"
                                    "String    s   ___________________________  x" }));
    EXPECT_FALSE(form.DebugOnFlag());
}

TEST_F(DebugFormTest, TheStopFlagEndsEveryWaitOfARun)
{
    // Setting the screen's stop flag from inside the wait is what ends the run.
    answers = { [] { TestScreen().stopped = true; } };
    // The statement the run stopped at still runs; nothing after it.
    const RunResult stepped = RunProgram("stepping\nprint 1\nprint 2\n");
    EXPECT_EQ(stepped.output, "1\n");
    answers = { [] { TestScreen().stopped = true; } };
    const RunResult debugged = RunProgram("debugon\ndebug 1\nprint 2\n");
    // print 2 never runs, so nothing is printed.
    EXPECT_EQ(debugged.output, "");
    // One wait per run, two runs.
    EXPECT_EQ(captions.size(), 2u);
    EXPECT_FALSE(form.Stopped());
}

TEST_F(DebugFormTest, PostMortemShowsTheVariablesAtTheErrorUntilFinish)
{
    // The failing run's message box goes to this recorder instead of the screen.
    platform::RecordingMessageBoxes boxes;
    platform::setMessageBoxes(&boxes);
    Durnix_Class run(TestScreen());
    TestScreen().PrepareForRun();
    // Run returns 0 although the third statement fails; the variables and expression it leaves
    // behind feed the post mortem below.
    ASSERT_EQ(run.Run(ProgramFiles::NormaliseLineEnds("a = 7\nt = \"q\"\nb = 1 + * 2\n")), 0);
    TestScreen().AfterRun();
    platform::setMessageBoxes(nullptr);

    std::vector<std::string> seen;
    // At a post-mortem stop the Step button reads "&Finish" and DebugOff is disabled; the list
    // holds a and t but no b, whose statement failed.
    answers = { [&] {
        seen.push_back(platform::fromQString(form.StepBtn->text()));
        seen.push_back(form.DebugOffBtn->isEnabled() ? "enabled" : "disabled");
        form.ViewVTableClick();
        seen.push_back(vtable.ListText());
        form.StepBtnClick();
    } };
    // Given the failed run's own variables and expression, as after a run that ended in an error.
    hook.PostMortem(run.currentVariables, &run.expression);
    EXPECT_EQ(seen,
        (std::vector<std::string> { "&Finish", "disabled",
            "Integer   a   ___________________________  7\nString    t   ___________________________  q" }));
    // Once finished, the buttons are back to their usual state.
    EXPECT_EQ(platform::fromQString(form.StepBtn->text()), "&Step");
    EXPECT_TRUE(form.DebugOffBtn->isEnabled());
    EXPECT_FALSE(form.Stopped());

    // Closing the window (as closing the editor does) ends it too.
    answers = { [this] { hook.CloseWindow(); } };
    hook.PostMortem(run.currentVariables, &run.expression);
    // One caption per post mortem; CloseWindow ended the second one's wait.
    EXPECT_EQ(captions.size(), 2u);
    EXPECT_FALSE(form.Stopped());
}

TEST_F(DebugFormTest, ARunStartsWithDebuggingOffAndAnEmptyView)
{
    // All of this state is cleared when the next run starts, and the program has no stepping
    // statement, so nothing stops.
    form.SetDebugOn(true);
    form.SetStepping(true);
    form.AddTraceLine("old");
    form.ExpressionsList->setText("x");
    form.AutoEvaluateExpressions->setChecked(true);
    RunProgram("print 1\n");
    EXPECT_TRUE(captions.empty());
    EXPECT_FALSE(form.DebugOnFlag());
    EXPECT_TRUE(Trace().empty());
    EXPECT_TRUE(form.ExpressionsList->text().isEmpty());
    EXPECT_FALSE(form.AutoEvaluateExpressions->isChecked());
}

TEST_F(DebugFormTest, TheWindowKeepsItsSmallestSize)
{
    form.show();
    // Asked to shrink below its minimum, the window stays at 569 by 211.
    form.resize(400, 150);
    EXPECT_EQ(form.size(), QSize(569, 211));
}

} // namespace

namespace {

// The left edges of the runs of ink in a widget's image, runs that lie closer
// than `gap` pixels joining into one.
std::vector<int> InkRuns(const QImage& image, int gap)
{
    std::vector<int> starts;
    // Starting one past gap to the left lets ink in column 0 open a run: 0 − (−gap − 1) = gap + 1,
    // which is more than gap.
    int lastInk = -gap - 1;
    for (int x = 0; x < image.width(); ++x) {
        bool ink = false;
        // A column counts as ink if any of its pixels is darker than middle grey.
        for (int y = 0; y < image.height() && !ink; ++y)
            ink = qGray(image.pixel(x, y)) < 128;
        if (!ink) continue;
        // With gap 10, ink ending at column 5 and starting again at 14 joins the same run (14 − 5
        // = 9), while ink again at 20 after column 5 opens a new one (15 > 10).
        if (x - lastInk > gap) starts.push_back(x);
        lastInk = x;
    }
    return starts;
}

} // namespace

// The header's words "Type", "Name" and "Value" stand over the type, name and
// value columns of the list, scrolled sideways or not.
TEST(VariablesWindow, TheHeaderLinesUpWithTheColumns)
{
    TVTableForm window;
    // In the first line "Integer" starts at column 0, "counter" at 10 and the value 5 at 43 (10 +
    // 10 + 21 underscores + 2 spaces), the three columns checked below; the 80-character string
    // makes the list wider than the window.
    window.SetLines({ "Integer   counter   _____________________  5",
        "String    s   ___________________________  \"" + std::string(80, 'x') + "\"" });
    window.resize(600, 200);
    window.show();
    // Layout and painting must run before positions and grabbed images mean anything.
    QCoreApplication::processEvents();
    // Checked unscrolled and then scrolled 40 pixels sideways.
    for (int scrolled : { 0, 40 }) {
        window.Memo1->horizontalScrollBar()->setValue(scrolled);
        QCoreApplication::processEvents();
        const QFontMetrics metrics(window.Memo1->font());
        const int headerLeft = window.Memo3->mapTo(&window, QPoint(0, 0)).x();
        std::vector<int> shown;
        // A gap two spaces wide merges the letters of one word into a single run.
        for (int x : InkRuns(window.Memo3->grab().toImage(), metrics.horizontalAdvance("  ")))
            shown.push_back(headerLeft + x);
        // The columns in view; a word scrolled out of view leaves no ink.
        std::vector<int> columns;
        for (int column : { 0, 10, 43 }) {
            QTextCursor cursor(window.Memo1->document());
            cursor.setPosition(column);
            // cursorRect is in viewport coordinates; mapping it and the header into the window's
            // coordinates lets the two be compared.
            const int x = window.Memo1->viewport()->mapTo(&window, window.Memo1->cursorRect(cursor).topLeft()).x();
            // A column scrolled left of the header's edge is out of view and has no word above it
            // to match.
            if (x >= headerLeft) columns.push_back(x);
        }
        ASSERT_EQ(shown.size(), columns.size()) << scrolled;
        // Each word must stand within 3 pixels of its column.
        for (size_t k = 0; k < columns.size(); ++k)
            EXPECT_NEAR(shown[k], columns[k], 3) << "word " << k << " scrolled " << scrolled;
    }
}
