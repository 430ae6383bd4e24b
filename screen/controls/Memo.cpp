/*
 * A multi-line text control on QPlainTextEdit. It converts between the program's CR LF text and
 * Qt's LF text, and numbers lines and positions from 1 with each line break counted as two
 * characters. Most of the code keeps layout time low. When a change would bring in an unbreakable
 * run too long for word-boundary wrapping, FitWrapMode switches to wrapping anywhere before the
 * change, and switches back only after the whole text has been measured and shows no such run.
 * changeMeasured marks a change measured beforehand, so MeasureChange skips it.
 */
#include "screen/controls/Memo.h"

#include "pictures/Palette.h"
#include "platform/gui/LineBreakRuns.h"
#include "platform/gui/QtText.h"

#include <QMimeData>
#include <QResizeEvent>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTextBlock>

#include <algorithm>

using namespace controls;

namespace {

QString FromProgram(const AnsiString& text)
{
    // CR LF is replaced before a lone CR, so "a\r\nb" gets one break and not two.
    QString all = platform::toQString(text);
    all.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    all.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return all;
}

AnsiString ToProgram(QString text)
{
    // QTextCursor::selectedText marks line breaks with U+2029, so these become LF first; then
    // every LF becomes CR LF.
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return platform::fromQString(text);
}

} // namespace

Memo::Memo(const ControlSurface& surface, const NewMemo& made)
    : QPlainTextEdit(surface.parent)
    , palette(surface.palette)
{
    setFont(ControlFont(FontHeight::Form));
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Wrapping starts at word boundaries, and FitWrapMode switches it when runs demand it.
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        changed = true;
        if (onChange) onChange();
    });
    // MeasureChange is given the position and added length of every edit to the document.
    connect(document(), &QTextDocument::contentsChange, this,
        [this](int position, int, int added) { MeasureChange(position, added); });
    SetBackColour(*this, surface.brushColour);
    SetTextColour(*this, surface.penColour);
    PlaceControl(*this, made.left, made.top, made.width > 0 ? made.width : 100, made.height > 0 ? made.height : 100);
    SetHint(*this, made.hint);
}

// A final line break ends the last line; it starts no new one.
int Memo::LineCount() const
{
    const QTextDocument* document = this->document();
    if (document->isEmpty()) return 0;
    const int blocks = document->blockCount();
    // A block's length counts its closing separator, so a length of 1 is an empty last block.
    // "a\nb\n" has 3 blocks and 2 lines, "a\nb" has 2 of each, and the isEmpty check gives 0 for a
    // single empty block.
    return document->lastBlock().length() <= 1 ? blocks - 1 : blocks;
}

int Memo::LineIndex(int n) const
{
    // Clamped like the list box: below 1 gives -1, and past the end gives the last line.
    if (n < 1 || LineCount() == 0) return -1;
    return std::min(n, LineCount()) - 1;
}

int Memo::RunLimit() const
{
    return WordBoundaryRunLimit(viewport()->width(), fontMetrics());
}

void Memo::FitWrapMode(int longestRun, WrapStep step)
{
    const bool anywhere = longestRun > RunLimit();
    // When the current mode already matches, nothing is laid out again.
    if (anywhere == (wordWrapMode() == QTextOption::WrapAnywhere)) return;
    // Each switch lays the text out again. Breaking anywhere does that in
    // linear time whatever the text, so it comes before the change that needs
    // it, and goes only after the change that lets it go.
    if (anywhere != (step == WrapStep::BeforeChange)) return;
    setWordWrapMode(anywhere ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere);
}

int Memo::DocumentLongestRun() const
{
    int longest = 0;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        longest = std::max(longest, LongestUnbreakableRun(block.text()));
    return longest;
}

template <typename Relayout> void Memo::RefitAround(Relayout relayout)
{
    // A resize or a font change leaves the text as it is, so the same longest run serves both
    // steps.
    const int longest = DocumentLongestRun();
    FitWrapMode(longest, WrapStep::BeforeChange);
    relayout();
    FitWrapMode(longest, WrapStep::AfterChange);
}

// Typing and other edits the memo did not measure beforehand: they lengthen a
// run by little at a time, so the layout that made the run too long was still
// quick, and the text breaks anywhere from then on. It goes back to word
// boundaries only when the whole text is measured again: when it is replaced,
// or laid out anew under another width or font.
void Memo::MeasureChange(int position, int added)
{
    if (changeMeasured || wordWrapMode() == QTextOption::WrapAnywhere) return;
    // Only the blocks from the start of the change to its end are measured; typing one character
    // measures just its own line.
    const QTextBlock last = document()->findBlock(position + added);
    int longest = 0;
    for (QTextBlock block = document()->findBlock(position); block.isValid(); block = block.next()) {
        longest = std::max(longest, LongestUnbreakableRun(block.text()));
        if (block == last) break;
    }
    FitWrapMode(longest, WrapStep::BeforeChange);
}

void Memo::insertFromMimeData(const QMimeData* source)
{
    if (source->hasText() && wordWrapMode() != QTextOption::WrapAnywhere) {
        // The pasted text may join the runs at both ends of the selection.
        const QTextCursor caret = textCursor();
        const QTextDocument* text = document();
        // The sum is at least as long as any run the paste can form with the text on either side.
        FitWrapMode(LongestUnbreakableRun(source->text())
                + LongestUnbreakableRun(text->findBlock(caret.selectionStart()).text())
                + LongestUnbreakableRun(text->findBlock(caret.selectionEnd()).text()),
            WrapStep::BeforeChange);
    }
    QPlainTextEdit::insertFromMimeData(source);
}

void Memo::resizeEvent(QResizeEvent* event)
{
    // Only a change of width can change wrapping; a change of height alone skips the measuring.
    if (event->size().width() == event->oldSize().width()) return QPlainTextEdit::resizeEvent(event);
    RefitAround([&] { QPlainTextEdit::resizeEvent(event); });
}

void Memo::changeEvent(QEvent* event)
{
    if (event->type() != QEvent::FontChange) return QPlainTextEdit::changeEvent(event);
    RefitAround([&] { QPlainTextEdit::changeEvent(event); });
}

void Memo::ReplaceText(const QString& text)
{
    // Identical text returns early, so there is no relayout and no textChanged to set the changed
    // flag.
    if (toPlainText() == text) return;
    const int longest = LongestUnbreakableRun(text);
    FitWrapMode(longest, WrapStep::BeforeChange);
    {
        // The rollback restores changeMeasured when the block ends, so MeasureChange skips only
        // this replacement.
        const QScopedValueRollback measured(changeMeasured, true);
        setPlainText(text);
    }
    FitWrapMode(longest, WrapStep::AfterChange);
}

int Memo::DocumentPosition(long long position) const
{
    long long counted = 0;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        const int length = block.length() - 1;
        // Counted positions give each break two characters where the document has one. In
        // "ab\ncd", counted position 4 skips block 0 (4 is not below 4) and lands on document
        // position 3, the 'c'.
        if (position <= counted + length) return block.position() + static_cast<int>(position - counted);
        // A position between CR and LF stands at the line's end.
        if (position < counted + length + 2 || !block.next().isValid()) return block.position() + length;
        counted += length + 2;
    }
    return 0;
}

int Memo::CountedPosition(int documentPosition) const
{
    const QTextBlock block = document()->findBlock(documentPosition);
    // The reverse of DocumentPosition adds one for each earlier line break, so document position 3
    // in "ab\ncd" gives 4.
    return documentPosition + block.blockNumber();
}

void Memo::SelectLineColumn(int line, int column, int length)
{
    const int lines = std::max(LineCount(), 1);
    // The line is clamped to 1..lines and the column to 1..length+1, and the selection stops at
    // the line's end. In the line "abc", column 9 with length 2 gives start 3 and size 0.
    const QTextBlock block = document()->findBlockByNumber(std::clamp(line, 1, lines) - 1);
    const int lineLength = block.length() - 1;
    const int start = std::clamp(column, 1, lineLength + 1) - 1;
    const int size = std::min(std::max(length, 0), lineLength - start);
    QTextCursor cursor(document());
    cursor.setPosition(block.position() + start);
    cursor.setPosition(block.position() + start + size, QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

void Memo::SelectPosition(int position, int length)
{
    // Positions count from 1; anything below 1 counts as 1, and a negative length as 0.
    const long long start = std::max(position, 1) - 1LL;
    const long long end = start + std::max(length, 0);
    QTextCursor cursor(document());
    cursor.setPosition(DocumentPosition(start));
    cursor.setPosition(DocumentPosition(end), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

void Memo::Action(ControlProperty action, const AnsiString& text)
{
    if (action == ControlProperty::MemoClearing) ReplaceText({});
    if (action == ControlProperty::MemoText) ReplaceText(FromProgram(text));
    if (action == ControlProperty::MemoNewLine) {
        // A line goes after the last one: behind a final line break, or
        // behind a new one when the text ends in the middle of a line.
        const QString all = toPlainText();
        const QString line = FromProgram(text);
        // The line joins no run of the text before it.
        FitWrapMode(LongestUnbreakableRun(line), WrapStep::BeforeChange);
        QTextCursor cursor(document());
        cursor.movePosition(QTextCursor::End);
        const QScopedValueRollback measured(changeMeasured, true);
        cursor.insertText(
            all.isEmpty() || all.endsWith(QLatin1Char('\n')) ? line + QLatin1Char('\n') : QLatin1Char('\n') + line);
    }
}

void Memo::SetProperty(ControlProperty property, int value)
{
    switch (property) {
    case ControlProperty::MemoEnabled:
        setEnabled(value != 0);
        break;
    case ControlProperty::MemoHidden:
        setVisible(value == 0);
        break;
    case ControlProperty::MemoReadOnly:
        setReadOnly(value != 0);
        break;
    case ControlProperty::MemoWrap:
        setLineWrapMode(value != 0 ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
        break;
    case ControlProperty::MemoBorder:
        setFrameShape(value != 0 ? QFrame::StyledPanel : QFrame::NoFrame);
        break;
    case ControlProperty::MemoScrollBars:
        // Only 0 to 3 are taken: bit 1 turns on the vertical bar and bit 2 the horizontal one.
        if (value < 0 || value > 3) break;
        scrollBars = value;
        setVerticalScrollBarPolicy(value & 1 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        setHorizontalScrollBarPolicy(value & 2 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        break;
    case ControlProperty::MemoColour:
        SetBackColour(*this, palette.PaletteColor(value));
        break;
    case ControlProperty::MemoLineDeletion:
        if (LineIndex(value) >= 0) {
            const QTextBlock block = document()->findBlockByNumber(LineIndex(value));
            QTextCursor cursor(block);
            // The line goes with its break; the last line with the one before it.
            if (block.next().isValid()) {
                cursor.setPosition(block.next().position(), QTextCursor::KeepAnchor);
            } else if (block.previous().isValid()) {
                // The cursor starts at the end of the line before, so that line's break goes along
                // with the last line.
                cursor.setPosition(block.previous().position() + block.previous().length() - 1);
                cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
            } else {
                cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
            }
            cursor.removeSelectedText();
        }
        break;
    default:
        break;
    }
}

int Memo::Property(ControlProperty property) const
{
    const QTextCursor caret = textCursor();
    switch (property) {
    case ControlProperty::MemoEnabled:
        return isEnabled();
    case ControlProperty::MemoHidden:
        return IsHidden(*this);
    case ControlProperty::MemoReadOnly:
        return isReadOnly();
    case ControlProperty::MemoWrap:
        return lineWrapMode() != QPlainTextEdit::NoWrap;
    case ControlProperty::MemoBorder:
        return frameShape() != QFrame::NoFrame;
    case ControlProperty::MemoColour:
        return BackColour(*this, palette);
    case ControlProperty::MemoScrollBars:
        return scrollBars;
    case ControlProperty::MemoLineCount:
        return LineCount();
    case ControlProperty::MemoChanged:
        // Reading resets the flag, so a second read gives 0 until the text changes again.
        return std::exchange(changed, false);
    case ControlProperty::MemoCaretLine:
        return caret.blockNumber() + 1;
    case ControlProperty::MemoCaretColumn:
        // The column counts from 0, while the line counts from 1.
        return caret.positionInBlock();
    case ControlProperty::MemoLeft:
        return x();
    case ControlProperty::MemoTop:
        return y();
    case ControlProperty::MemoWidth:
        return width();
    case ControlProperty::MemoHeight:
        return height();
    case ControlProperty::MemoFocused:
        return hasFocus();
    case ControlProperty::MemoCaretPosition:
        // The position is given in counted characters, from 1.
        return CountedPosition(caret.position()) + 1;
    default:
        break;
    }
    return 0;
}

AnsiString Memo::Text(ControlProperty property, int n) const
{
    switch (property) {
    case ControlProperty::MemoText:
        return ToProgram(toPlainText());
    case ControlProperty::MemoFont:
        return FontText(*this, palette);
    case ControlProperty::MemoLine:
        return LineIndex(n) < 0 ? AnsiString()
                                : platform::fromQString(document()->findBlockByNumber(LineIndex(n)).text());
    case ControlProperty::MemoSelection:
        return ToProgram(textCursor().selectedText());
    default:
        break;
    }
    return {};
}

void Memo::SetDimensions(int left, int top, int width, int height)
{
    ReplaceDimensions(*this, left, top, width, height);
}
