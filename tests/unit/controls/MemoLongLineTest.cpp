#include "tests/support/RunHarness.h"
#include "tests/support/ShownLines.h"

#include "screen/ScreenForm.h"
#include "screen/controls/Memo.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QTextBlock>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

// A memo given a line of a megabyte with no place to break it. Qt's wrap at
// word boundaries takes time that grows with the square of such a run, and
// a statement cannot be stopped while it lasts, so every way a long run gets
// into a memo or gets laid out again must stay quick. The bound only catches
// that quadratic time (minutes); bench/controls has the speed itself.

namespace {

constexpr auto hangBound = std::chrono::seconds(20);

struct LongLineCase {
    const char* how;
    const char* statements; // t holds 1,000,000 characters without a blank
    const char* printed; // line count, length of the last line, of the text
};

TEST(MemoLongLine, EveryWayInIsQuickAndReadsBackWhole)
{
    const LongLineCase cases[] = {
        { "initial text", "addmemo \"N\", 10, 10, 300, 200, t", "1 1000000 1000000" },
        { "whole text", "addmemo \"N\", 10, 10, 300, 200\nsetmemotext \"N\", t", "1 1000000 1000000" },
        { "new line", "addmemo \"N\", 10, 10, 300, 200, \"x\"\naddmemoline \"N\", t", "2 1000000 1000003" },
        { "wrap turned on",
            "addmemo \"N\", 10, 10, 300, 200\nwrapmemo \"N\", 0\nsetmemotext \"N\", t\nwrapmemo \"N\", 1",
            "1 1000000 1000000" },
        { "narrowed", "addmemo \"N\", 10, 10, 300, 200, t\nsetmemodim \"N\", -1, -1, 20, -1", "1 1000000 1000000" },
        { "larger font", "addmemo \"N\", 10, 10, 300, 200, t\nsetmemofont \"N\", \"\", 72, -1, -1",
            "1 1000000 1000000" },
        { "blanks that give no break", "addmemo \"N\", 10, 10, 300, 200\nsetmemotext \"N\", srepeat(\"x !\", 333334)",
            "1 1000002 1000002" },
    };
    for (const LongLineCase& c : cases) {
        const std::string program = std::string("t = srepeat(\"ab\", 500000)\n") + c.statements
            + "\nprint memolinescount(\"N\"), \" \", length(getmemoline(\"N\", 99)), \" \", "
              "length(getmemotext(\"N\"))\nremovememo \"N\"\n";
        const auto start = std::chrono::steady_clock::now();
        const RunResult result = RunProgram(program);
        EXPECT_LT(std::chrono::steady_clock::now() - start, hangBound) << c.how;
        EXPECT_EQ(result.output, std::string(c.printed) + "\n") << c.how;
    }
}

Memo& NewMemo300()
{
    TestScreen().show();
    TestScreen().ControlAction(ControlProperty::MemoRemoval, "C", {}); // left by a failed test
    TestScreen().AddControl(NewMemo { .name = "C", .left = 10, .top = 10, .width = 300, .height = 200 });
    for (int k = 0; k < TestScreen().Memos.controls.capacity; ++k)
        if (TestScreen().Memos.controls.items[k] && TestScreen().Memos.names.items[k] == "C")
            return *dynamic_cast<Memo*>(TestScreen().Memos.controls.items[k]);
    throw std::logic_error("no memo");
}

// The texts of the first block's lines as the memo shows them.
std::vector<QString> ShownLines(Memo& memo)
{
    QApplication::processEvents();
    return ShownLines(memo.document());
}

// Ordinary text wraps at its blanks, also once a long run has come and gone;
// a word longer than the line breaks where the line ends.
TEST(MemoLongLine, OrdinaryTextStillWrapsAtBlanks)
{
    Memo& memo = NewMemo300();
    const QString sentence = QStringLiteral("the quick brown fox jumps over the lazy dog ").repeated(4);
    auto expectWrapsAtBlanks = [&](const char* when) {
        const std::vector<QString> lines = ShownLines(memo);
        ASSERT_GT(lines.size(), 1u) << when;
        for (size_t k = 0; k + 1 < lines.size(); ++k)
            EXPECT_TRUE(lines[k].endsWith(QLatin1Char(' '))) << when << ": " << lines[k].toStdString();
    };
    memo.Action(ControlProperty::MemoText, sentence.toStdString());
    expectWrapsAtBlanks("at first");

    // Wider than the line, but only by a little.
    memo.Action(ControlProperty::MemoText, "one " + std::string(80, 'w') + " two");
    const std::vector<QString> some = ShownLines(memo);
    ASSERT_GE(some.size(), 4u); // the word takes two lines at least
    EXPECT_EQ(some.front(), "one ");
    EXPECT_EQ(some.back(), "two");

    memo.Action(ControlProperty::MemoText, std::string(1000000, 'a'));
    EXPECT_GT(ShownLines(memo).size(), 1000u);

    memo.Action(ControlProperty::MemoText, sentence.toStdString());
    expectWrapsAtBlanks("after a long run");

    TestScreen().ControlAction(ControlProperty::MemoRemoval, "C", {});
}

// Pasting the run, or narrowing the memo round it, is as quick.
TEST(MemoLongLine, PastingAndNarrowingAreQuick)
{
    Memo& memo = NewMemo300();
    memo.Action(ControlProperty::MemoText, "some words to begin with ");
    const auto start = std::chrono::steady_clock::now();
    QApplication::clipboard()->setText(QString(1000000, QLatin1Char('b')));
    memo.moveCursor(QTextCursor::End);
    memo.paste();
    QApplication::processEvents();
    memo.SetDimensions(-1, -1, 30, -1);
    QApplication::processEvents();
    memo.SetDimensions(-1, -1, 600, -1);
    QApplication::processEvents();
    EXPECT_LT(std::chrono::steady_clock::now() - start, hangBound);
    EXPECT_EQ(memo.Text(ControlProperty::MemoText, 0).size(), 1000025u);
    TestScreen().ControlAction(ControlProperty::MemoRemoval, "C", {});
}

} // namespace
