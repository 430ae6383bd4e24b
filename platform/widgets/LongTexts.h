#pragma once

#include "platform/gui/LineBreakRuns.h"

#include <QRect>
#include <QString>
#include <QTextCursor>
#include <QTextOption>

class QFontMetrics;
class QPlainTextEdit;
class QWidget;

// The boxes that show a program's text (the message box, the input box's
// prompt, the run-time message form) show a text of any length at once and
// stay on the screen with their buttons in sight: a text that would not fit
// is shown in a scrolled view, wrapped as ShowWrappedText says.
namespace platform {

// The room a box may take on the screen it shows on (the primary screen
// without one): the screen's free area less an allowance for the window
// manager's title bar and frame, which a window learns only once it is shown.
QRect RoomForBox(const QWidget* box);

// Whether a line feed of the text ends a line (plain text) or is a blank like
// any other (rich text).
enum class LineFeeds { EndLines, AreBlanks };

// A cheap lower bound of the lines a text takes in a font on lines at most
// lineWidth pixels wide: a line feed starts a line, and no line holds more
// than lineWidth pixels of characters. It counts no further than `enough`
// lines, so that a long text costs no more than a short one.
int LinesAtLeast(const QString& text, const QFontMetrics& metrics, int lineWidth, int enough, LineFeeds feeds);

// A read-only view for a long text, still empty: ShowWrappedText fills it
// once its box has its size.
QPlainTextEdit* NewScrolledText(QWidget* parent);

// Puts a text into a read-only memo, wrapped or not. The wrap is set before
// the text goes in: laying a text out again under another wrap costs as much
// as laying it out at first. A wrapped text breaks at word boundaries, but
// where it holds a run without a break that would span more than a few lines
// it breaks anywhere instead: Qt lays such a run out in time that grows with
// its length times the lines it spans, minutes for a line of a megabyte. The
// choice is made for the width the memo has now and kept when the user
// resizes its box: a run that may break at word boundaries is at most a few
// lines of a box no wider than the desktop, too short to be slow at any
// width.
template <typename MemoWidget> void ShowWrappedText(MemoWidget& memo, const QString& text, bool wrap)
{
    // The text shown before is not laid out again under the new wrap.
    memo.clear();
    const bool anywhere
        = wrap && LongestUnbreakableRun(text) > WordBoundaryRunLimit(memo.viewport()->width(), memo.fontMetrics());
    memo.setWordWrapMode(anywhere ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere);
    memo.setLineWrapMode(wrap ? MemoWidget::WidgetWidth : MemoWidget::NoWrap);
    memo.setHorizontalScrollBarPolicy(wrap ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    memo.setPlainText(text);
    memo.moveCursor(QTextCursor::Start);
}

} // namespace platform
