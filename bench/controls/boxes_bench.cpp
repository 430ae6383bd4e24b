// Times the boxes a program opens on a long text: the message form showing a
// text (stringbox, msgbox) and a file (textbox), with and without its wrap,
// the input dialog (input statements) and the input box (strinput) with a
// long prompt and a long initial text, and the message box (errmsg, and the
// boxes of run-time and evaluate errors) on words, on lines and on one line
// without a blank, each beside the same box on a short text. Each time runs
// from the call until the box has painted itself once, on a form made for it
// as a run's first box is. Target: below 1 s each for a text of 1 MiB, and
// within 1 s of the short text's box.
//
// Usage: bench_boxes [KIB]   (the line's length, 1024 by default; under the
// offscreen platform, or with DISPLAY and QT_QPA_PLATFORM=xcb in real windows)

#include "platform/MessageBoxes.h"
#include "platform/widgets/QtMessageBoxes.h"
#include "screen/ScreenDialogs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

namespace {

// Paints the modal box the call opens once its event loop runs, then closes
// it; returns the milliseconds from the call to the end of that paint.
double TimeUntilPainted(const std::function<void()>& openBox)
{
    QElapsedTimer timer;
    double painted = -1;
    QTimer::singleShot(0, [&] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box) return;
        box->grab();
        painted = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        box->close();
    });
    timer.start();
    openBox();
    return painted;
}

std::string Words(size_t length)
{
    std::string text;
    while (text.size() < length)
        text += "the quick brown fox jumps over the lazy dog ";
    text.resize(length);
    return text;
}

// Short numbered lines, as a program's report or listing.
std::string Lines(size_t length)
{
    std::string text;
    for (int k = 1; text.size() < length; ++k)
        text += "line " + std::to_string(k) + " of the report\r\n";
    text.resize(length);
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    const size_t length = static_cast<size_t>(argc > 1 ? std::atol(argv[1]) : 1024) * 1024;
    const std::string line(length, 'a');
    QTemporaryDir folder;
    const std::string file = folder.filePath(QStringLiteral("line.txt")).toStdString();
    std::ofstream(file, std::ios::binary) << line;

    struct Case {
        const char* name;
        int mode;
        int wordWrap;
        std::string text;
    };
    const Case cases[] = {
        { "stringbox", 1, -1, line },
        { "stringbox wrap", 1, 1, line },
        { "stringbox words wrap", 1, 1, Words(length) },
        { "textbox", 2, -1, {} },
        { "textbox wrap", 2, 1, {} },
    };
    std::printf("%-22s %10s %8s\n", "box", "ms", "target");
    for (const Case& c : cases) {
        QtDialogs dialogs;
        platform::MessageFormRequest request;
        request.mode = c.mode;
        request.text = c.text;
        request.rtfFile = file;
        request.wordWrap = c.wordWrap;
        request.columns = 100;
        request.lines = 150;
        const double ms = TimeUntilPainted([&] { dialogs.ShowMessageForm(request); });
        std::printf("%-22s %10.1f %8d\n", c.name, ms, 1000);
        std::fflush(stdout);
    }
    const std::string lines = Lines(length);
    const std::string words = Words(length);
    const struct {
        const char* name;
        std::function<void()> open;
    } boxes[] = {
        { "input short", [] { QtDialogs().AskInput(-1, -1, "short", "text", 0); } },
        { "input", [&] { QtDialogs().AskInput(-1, -1, "long", line, 0); } },
        { "input prompt", [&] { QtDialogs().AskInput(-1, -1, line, "text", 0); } },
        { "strinput short", [] { QtDialogs().InputBox("short", "short", "text"); } },
        { "strinput", [&] { QtDialogs().InputBox("long", "long", line); } },
        { "strinput prompt", [&] { QtDialogs().InputBox("long", words, "text"); } },
        { "errmsg short", [] { platform::QtMessageBoxes().show("short", "short", 0); } },
        { "errmsg", [&] { platform::QtMessageBoxes().show(line, "long", 0); } },
        { "errmsg words", [&] { platform::QtMessageBoxes().show(words, "long", 4 + 32); } },
        { "errmsg lines", [&] { platform::QtMessageBoxes().show(lines, "long", 16); } },
    };
    for (const auto& box : boxes) {
        const double ms = TimeUntilPainted(box.open);
        std::printf("%-22s %10.1f %8d\n", box.name, ms, 1000);
        std::fflush(stdout);
    }
    return 0;
}
