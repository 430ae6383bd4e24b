#include "platform/Dialogs.h"
#include "screen/MessageForm.h"
#include "tests/support/ShownLines.h"

#include <QAbstractTextDocumentLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

// The message form given a line of a megabyte with no place to break it, as
// stringbox and textbox show it. Qt's wrap at word boundaries lays such a run
// out in time that grows with its square (minutes), and the run waits on the
// box, so it must show at once in either memo, wrapped or not. The bound only
// catches that quadratic time; bench/controls has the speed itself.

namespace {

constexpr auto hangBound = std::chrono::seconds(20);
constexpr int lineLength = 1 << 20;

// The memo the form shows in a mode: the plain one for a text, the other for a file.
QAbstractScrollArea* ShownMemo(TMessageForm& form, int mode)
{
    return mode == 1 ? static_cast<QAbstractScrollArea*>(form.Memo1) : form.Memo2;
}

QTextDocument* Document(TMessageForm& form, int mode)
{
    return mode == 1 ? form.Memo1->document() : form.Memo2->document();
}

// Shows the form as a box does, painted once before OK closes it; the lines
// its first paragraph was shown in (the close turns the wrap off).
std::vector<QString> ShowAndClose(TMessageForm& form, const platform::MessageFormRequest& request, int mode)
{
    form.Fill(request);
    std::vector<QString> shown;
    QTimer::singleShot(0, [&] {
        ShownMemo(form, mode)->viewport()->grab();
        shown = ShownLines(Document(form, mode));
        form.Ok_B->click();
    });
    form.exec();
    return shown;
}

class MessageFormLongLine : public testing::Test {
protected:
    QTemporaryDir folder;
    std::string file = folder.filePath(QStringLiteral("shown.txt")).toStdString();

    platform::MessageFormRequest Request(int mode, int wordWrap, const std::string& text)
    {
        platform::MessageFormRequest request;
        request.mode = mode;
        request.wordWrap = wordWrap;
        request.columns = 100;
        request.lines = 150;
        if (mode == 1) {
            request.text = text;
        } else {
            std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
            request.rtfFile = file;
        }
        return request;
    }
};

struct BoxCase {
    const char* how;
    int mode;
    int wordWrap;
};

const BoxCase boxCases[] = {
    { "text", 1, -1 },
    { "text wrapped", 1, 1 },
    { "file", 2, -1 },
    { "file wrapped", 2, 1 },
};

TEST_F(MessageFormLongLine, ShowsAtOnceAndWhole)
{
    const std::string line(lineLength, 'a');
    for (const BoxCase& c : boxCases) {
        TMessageForm form;
        const auto start = std::chrono::steady_clock::now();
        const size_t lines = ShowAndClose(form, Request(c.mode, c.wordWrap, line), c.mode).size();
        EXPECT_LT(std::chrono::steady_clock::now() - start, hangBound) << c.how;
        EXPECT_EQ(Document(form, c.mode)->toPlainText().size(), lineLength) << c.how;
        // Wrapped, the line fills many lines; unwrapped, it is one.
        if (c.wordWrap == 1)
            EXPECT_GT(lines, 1000u) << c.how;
        else
            EXPECT_EQ(lines, 1u) << c.how;
    }
}

// Ordinary text wraps at its blanks when the box wraps, also after a long run
// was shown, and a word a little longer than the line breaks where the line
// ends; unwrapped, a paragraph stays one line.
TEST_F(MessageFormLongLine, OrdinaryTextWrapsAsBefore)
{
    const std::string sentence = [] {
        std::string text;
        for (int k = 0; k < 20; ++k)
            text += "the quick brown fox jumps over the lazy dog ";
        return text;
    }();
    for (const int mode : { 1, 2 }) {
        TMessageForm form;
        auto expectWrapsAtBlanks = [&](const std::vector<QString>& lines, const char* when) {
            ASSERT_GT(lines.size(), 1u) << mode << " " << when;
            for (size_t k = 0; k + 1 < lines.size(); ++k)
                EXPECT_TRUE(lines[k].endsWith(QLatin1Char(' ')))
                    << mode << " " << when << ": " << lines[k].toStdString();
        };
        expectWrapsAtBlanks(ShowAndClose(form, Request(mode, 1, sentence), mode), "at first");

        const std::vector<QString> some
            = ShowAndClose(form, Request(mode, 1, "one " + std::string(150, 'w') + " two"), mode);
        // The word starts a line of its own and takes the next ones.
        ASSERT_GE(some.size(), 3u) << mode;
        EXPECT_EQ(some.front(), "one ") << mode;
        EXPECT_TRUE(some.back().endsWith(QStringLiteral("w two"))) << mode;

        ShowAndClose(form, Request(mode, 1, std::string(lineLength, 'a')), mode);
        expectWrapsAtBlanks(ShowAndClose(form, Request(mode, 1, sentence), mode), "after a long run");

        EXPECT_EQ(ShowAndClose(form, Request(mode, -1, sentence), mode).size(), 1u) << mode;
    }
}

} // namespace
