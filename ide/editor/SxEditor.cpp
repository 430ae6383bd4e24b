/*
 * Hosts an editor core in a Qt scroll area: Qt key, mouse, focus, input-method, wheel and
 * clipboard events become calls into the core, and the core's repaint, scroll and caret callbacks
 * become viewport updates. FontChanged measures the font into a line height and character width
 * and hands them to SetMetrics; FullUpdate re-measures whenever the font in use no longer matches
 * measuredFont, then recomputes gutter width and visible lines and columns. paintEvent works row
 * by row, painting each text line and then its gutter cell, and inverts the caret last.
 * UpdateScrollBars pushes the core's position into Qt's bars, and scrollContentsBy passes the
 * user's bar moves back, with syncingScrollBars keeping the two from feeding each other. Text
 * keeps CR LF inside the editor and LF on the desktop clipboard.
 */
#include "ide/editor/SxEditor.h"

#include "ide/editor/CustomPainter.h"
#include "ide/editor/QtKeyMap.h"
#include "platform/gui/QtText.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QStyleHints>
#include <QToolTip>

#include <algorithm>
#include <cmath>

// TColor holds red in the low byte, green in the next and blue in the third, so 0x0000FF gives
// pure red and 0xFF0000 pure blue.
QColor ColorOf(TColor c)
{
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

namespace {

// Builds a fixed-pitch font from the stored name, read as Latin-1, with a point size of at least
// 1, so a size of 0 or less still yields a usable font.
QFont MakeFont(const TFontInfo& info, TFontStyles style)
{
    QFont f(QString::fromLatin1(info.Name.c_str()));
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(true);
    f.setPointSize(std::max(1, info.Size));
    f.setBold(style & FontStyle::Bold);
    f.setItalic(style & FontStyle::Italic);
    f.setUnderline(style & FontStyle::Underline);
    f.setStrikeOut(style & FontStyle::StrikeOut);
    return f;
}

// Sets the four style flags from a four-bit mask; GetStrMaxSize walks masks 0 to 15 to cover every
// combination.
QFont WithStyle(QFont f, int style)
{
    f.setBold(style & FontStyle::Bold);
    f.setItalic(style & FontStyle::Italic);
    f.setUnderline(style & FontStyle::Underline);
    f.setStrikeOut(style & FontStyle::StrikeOut);
    return f;
}

// The built-in bookmark images: a small numbered flag per bookmark.
QPixmap MakeBookmarkPixmap(int n)
{
    QPixmap pm(12, 12);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QColor(0, 0, 0));
    p.setBrush(QColor(0, 128, 255));
    p.drawRect(0, 0, 11, 11);
    QFont f;
    f.setPixelSize(10);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    // The bookmark number is centred in white over the blue square.
    p.drawText(QRect(0, 0, 12, 12), Qt::AlignCenter, QString::number(n));
    return pm;
}

} // namespace

// Takes the largest height and width over all 16 bold, italic, underline and strike-out
// combinations, so no styled run ever needs more room than a cell.
void GetStrMaxSize(const QFont& font, const QString& s, int& height, int& width)
{
    // Widths are rounded up: a text given this many whole pixels holds all of
    // its glyphs, where the rounded advance (11 for 11.39) would cut them.
    height = 0;
    width = 0;
    for (int style = 0; style <= 15; ++style) {
        const QFont styled = WithStyle(font, style);
        height = std::max(height, QFontMetrics(styled).height());
        // The 0.01 keeps a whole advance carrying float noise, such as 11.000001, at 11 rather
        // than 12, while 11.39 still becomes 12.
        width = std::max(width, static_cast<int>(std::ceil(QFontMetricsF(styled).horizontalAdvance(s) - 0.01)));
    }
}

// The cell width is the wider of "W" and "m"; the height also measures "Wg" so that descenders
// count.
void GetCharMaxSize(const QFont& font, int& height, int& width)
{
    int h1 = 0, w1 = 0, h2 = 0, w2 = 0;
    GetStrMaxSize(font, QStringLiteral("W"), h1, w1);
    GetStrMaxSize(font, QStringLiteral("m"), h2, w2);
    int hg = 0, wg = 0;
    GetStrMaxSize(font, QStringLiteral("Wg"), hg, wg);
    height = std::max({ h1, h2, hg });
    width = std::max(w1, w2);
}

TsxEditor::TsxEditor(QWidget* parent)
    : QAbstractScrollArea(parent)
{
    // Without this attribute Qt would not deliver composed text to inputMethodEvent.
    setAttribute(Qt::WA_InputMethodEnabled);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setCursor(Cursor);
    viewport()->setMouseTracking(true);
    // Qt does not clear the viewport before painting, so each painted row must fill its own
    // background.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    setFrameShape(QFrame::StyledPanel);
    // Ten built-in images, one per bookmark 0 to 9, are used when the image list has none for a
    // bookmark.
    for (int n = 0; n < 10; ++n)
        bookmarkPixmaps[n] = MakeBookmarkPixmap(n);
    // Each timeout toggles the caret, so half the platform flash time makes one full on-off cycle;
    // a flash time of 1000 ms gives a 500 ms toggle, and the floor keeps the interval at 100 ms or
    // more.
    caretTimer.setInterval(std::max(100, QApplication::cursorFlashTime() / 2));
    connect(&caretTimer, &QTimer::timeout, this, [this] {
        caretOn = !caretOn;
        // Only the caret's cell is repainted on each blink.
        viewport()->update(CaretRect());
    });
    ApplyScrollBarPolicy();
    // Measures the font before the first paint, so LineHeight and CharWidth are set.
    FontChanged();
}

TsxEditor::~TsxEditor()
{
    // The tooltip is hidden only when this editor showed one.
    if (hintShown) QToolTip::hideText();
}

// --- Fonts and metrics ---

const TFontInfo& TsxEditor::FontInUse() const
{
    // A custom painter's font takes precedence over the control's own font.
    return Painter() ? Painter()->Font() : controlFont;
}

void TsxEditor::SetFont(const TFontInfo& f)
{
    controlFont = f;
    Font = f;
    FontChanged();
}

void TsxEditor::SetGutterCharSize(int n)
{
    // This is a point size for the gutter digits, so it is held at 1 or more.
    gutterCharSize = std::max(1, n);
    FontChanged();
}

void TsxEditor::FontChanged()
{
    // Records which font the metrics belong to; FullUpdate compares against it to detect a painter
    // or font change.
    measuredFont = FontInUse();
    baseFont = MakeFont(measuredFont, 0);
    digitsFont = baseFont;
    digitsFont.setPointSize(gutterCharSize);
    gutterDigitHeight = QFontMetrics(digitsFont).height();
    int height = 0, width = 0;
    GetCharMaxSize(baseFont, height, width);
    glyphs.SetFont(baseFont, width);
    // A line holds the whole ink of every glyph: where accents or descenders
    // reach past the font's own ascent or descent, the line grows by those
    // pixels, or the lines above and below would cut them off.
    int inkAbove = 0, inkBelow = 0;
    glyphs.InkExtent(inkAbove, inkBelow);
    const int ascent = QFontMetrics(baseFont).ascent();
    baseAscent = std::max(ascent, inkAbove);
    // Example: ascent 12 and height 15 with glyph ink reaching 13 above and 4 below gives
    // baseAscent 13 and a line height of 13 + max(3, 4) = 17.
    height = baseAscent + std::max(height - ascent, inkBelow);
    // The visible line and column counts are kept for now; CalcMetrix recomputes them from the
    // viewport during FullUpdate.
    SetMetrics(height, width, VisibleLines(), VisibleColumns());
    FullUpdate();
}

void TsxEditor::CalcMetrix()
{
    // Counts whole rows and columns only: a viewport 400 pixels tall with 17-pixel lines holds 23
    // lines, and columns exclude the gutter.
    const int lines = viewport()->height() / LineHeight();
    const int columns = (viewport()->width() - GutterWidthInUse()) / CharWidth();
    SetMetrics(LineHeight(), CharWidth(), lines, columns);
}

void TsxEditor::FullUpdate()
{
    // The flag blocks re-entry while an update is running.
    if (inFullUpdate) return;
    inFullUpdate = true;
    // A painter that came, went or changed its font changes the metrics.
    if (!(FontInUse() == measuredFont)) {
        // The flag is cleared first because FontChanged calls FullUpdate again, and that call must
        // not be blocked; it then passes the font check.
        inFullUpdate = false;
        FontChanged();
        return;
    }
    // The gutter width must be current before CalcMetrix subtracts it from the viewport width.
    UpdateGutterNumbersWidth();
    CalcMetrix();
    EditorCore::FullUpdate();
    inFullUpdate = false;
}

int TsxEditor::LineNumberWidth(int number) const
{
    // Measures with the gutter digits font, not the text font.
    return QFontMetrics(digitsFont).horizontalAdvance(QString::number(number));
}

void TsxEditor::resizeEvent(QResizeEvent* e)
{
    QAbstractScrollArea::resizeEvent(e);
    // A new viewport size changes the visible line and column counts.
    FullUpdate();
}

// --- Repaint requests ---

QRect TsxEditor::LineRect(int n) const
{
    // Lines above the top line get a negative y, so their rectangle lies outside the viewport.
    return QRect(0, (n - TopLine()) * LineHeight(), viewport()->width(), LineHeight());
}

void TsxEditor::RepaintAll()
{
    viewport()->update();
}

void TsxEditor::RepaintText(int a, int b, bool toBottom)
{
    if (a > b) std::swap(a, b);
    const int top = TopLine();
    const int bottom = top + VisibleLines();
    if (b < top || a > bottom) return;
    const int first = std::max(a, top);
    // With toBottom set, everything from the first line down to the bottom of the view is
    // repainted, for edits that shift the lines below.
    const int last = (toBottom || b > bottom) ? bottom : b;
    viewport()->update(QRect(0, (first - top) * LineHeight(), viewport()->width(), (last - first + 1) * LineHeight()));
}

void TsxEditor::RepaintTextLine(int n)
{
    viewport()->update(LineRect(n));
}

// Like RepaintText, but only the gutter strip of the rows, and nothing when the gutter is off.
void TsxEditor::RepaintGutter(int a, int b)
{
    if (!Gutter()) return;
    if (a > b) std::swap(a, b);
    const int top = TopLine();
    const int first = std::max(a, top);
    const int last = std::min(b, top + VisibleLines());
    if (last < first) return;
    viewport()->update(QRect(0, (first - top) * LineHeight(), GutterWidthInUse(), (last - first + 1) * LineHeight()));
}

void TsxEditor::RepaintGutterLine(int n)
{
    RepaintGutter(n, n);
}

TScrollStyle TsxEditor::GetTrueScrollBars() const
{
    // With automatic bars off, the style set through SetScrollBars is used as it stands.
    if (!ScrollBarsAuto) return scrollBars;
    // A bar appears as soon as the content fills the view (>=), not only when it overflows.
    const bool tall = Lines().Count() >= VisibleLines();
    const bool wide = Lines().LongestDisplayLength() >= VisibleColumns();
    return tall && wide ? TScrollStyle::ssBoth
        : tall          ? TScrollStyle::ssVertical
        : wide          ? TScrollStyle::ssHorizontal
                        : TScrollStyle::ssNone;
}

void TsxEditor::ApplyScrollBarPolicy()
{
    const TScrollStyle inUse = GetTrueScrollBars();
    const bool vertical = inUse == TScrollStyle::ssVertical || inUse == TScrollStyle::ssBoth;
    const bool horizontal = inUse == TScrollStyle::ssHorizontal || inUse == TScrollStyle::ssBoth;
    // Always-on or always-off policies make bar visibility follow this decision instead of Qt's
    // own as-needed rule.
    setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

void TsxEditor::UpdateScrollBars()
{
    // setRange and setValue make Qt call scrollContentsBy; the flag makes it ignore these calls,
    // so half-set values do not move the top line.
    syncingScrollBars = true;
    ApplyScrollBarPolicy();
    QScrollBar* v = verticalScrollBar();
    // The track stands for the whole text and the thumb for the lines in
    // view, so the thumb reaches the bottom when the last line does; Qt's
    // maximum is the top line of that last page.
    v->setRange(0, std::max(0, Lines().Count() - VisibleLines()));
    v->setPageStep(VisibleLines());
    v->setSingleStep(1);
    v->setValue(TopLine());
    QScrollBar* h = horizontalScrollBar();
    // With word wrap on, the horizontal range collapses to 0.
    h->setRange(0, WordWrap() ? 0 : GetMaxRightChar());
    h->setPageStep(VisibleColumns());
    h->setSingleStep(1);
    h->setValue(LeftChar());
    syncingScrollBars = false;
}

void TsxEditor::scrollContentsBy(int, int)
{
    // Qt's pixel deltas are ignored; the bar values themselves become the core's top line and left
    // column.
    if (syncingScrollBars) return;
    SetTopLine(verticalScrollBar()->value());
    // With word wrap on, the horizontal position is left alone.
    if (!WordWrap()) SetLeftChar(horizontalScrollBar()->value());
}

void TsxEditor::SetScrollBars(TScrollStyle style)
{
    scrollBars = style;
    UpdateScrollBars();
}

void TsxEditor::SetScrollBarsAuto(bool b)
{
    ScrollBarsAuto = b;
    FullUpdate();
}

void TsxEditor::SetBorderStyle(TBorderStyle style)
{
    borderStyle = style;
    // Only bsSingle draws a frame; every other style has none.
    setFrameShape(style == TBorderStyle::bsSingle ? QFrame::StyledPanel : QFrame::NoFrame);
}

void TsxEditor::SetImages(const std::vector<QPixmap>* list)
{
    // The list is not copied; the pointer is read on every gutter paint.
    images = list;
    RepaintAll();
}

// Moves the pixels already on screen by the scrolled amount, and Qt repaints only the strip that
// was uncovered; a move of a whole page or more repaints the view instead.
void TsxEditor::ScrolledBy(int lines, int columns)
{
    if (lines != 0) {
        if (std::abs(lines) >= VisibleLines())
            viewport()->update();
        else
            viewport()->scroll(0, -lines * LineHeight());
    }
    if (columns != 0) {
        // Horizontal scrolling moves only the text area, so the gutter stays in place.
        const QRect textArea(GutterWidthInUse(), 0, viewport()->width() - GutterWidthInUse(), viewport()->height());
        if (std::abs(columns) >= VisibleColumns())
            viewport()->update(textArea);
        else
            viewport()->scroll(-columns * CharWidth(), 0, textArea);
    }
}

// --- Painting ---

TsxEditor::Highlight TsxEditor::LineHighlight(int n, const QColor& selFront, const QColor& selBack) const
{
    Highlight h;
    const TLineMarker* marker = nullptr;
    // LineMarkers has no const form, hence the casts in this const method.
    for (int i = 0; i < const_cast<TsxEditor*>(this)->LineMarkers().Count(); ++i) {
        const TLineMarker* m = const_cast<TsxEditor*>(this)->LineMarkers().GetMarker(i);
        if (m->line == n) {
            marker = m;
            break;
        }
    }
    if (marker) {
        h = { 1, Unbounded, true, ColorOf(marker->frontColour), ColorOf(marker->backColour) };
        return h;
    }
    // With HideSelection set, the selection is not shown while the editor lacks focus.
    if (!BlockNotEmpty() || (HideSelection && !hasFocus())) return h;
    TqzPoint b, e;
    GetNormalBlock(b, e);
    if (n < b.y || n > e.y) return h;
    h.front = selFront;
    h.back = selBack;
    const int length = n < Lines().Count() ? static_cast<int>(Lines()[n].size()) : 0;
    switch (SelTypeInUse()) {
    case stSimple:
    case stEOL:
        h.start = n == b.y ? b.x + 1 : 1;
        h.end = n == e.y ? std::min(e.x + 1, length + 1) : Unbounded;
        // stEOL also stops middle lines at their own end, so nothing past the text is highlighted.
        if (SelTypeInUse() == stEOL) h.end = std::min(h.end, length + 1);
        break;
    case stVertical:
        // A vertical block covers the same column span on every line between its first and last
        // line.
        h.start = std::min(BlockBegin().x, BlockEnd().x) + 1;
        h.end = std::max(BlockBegin().x, BlockEnd().x) + 1;
        break;
    case stLine:
        h.start = 1;
        h.end = Unbounded;
        break;
    }
    // An empty or reversed range leaves the line unhighlighted.
    h.any = h.end > h.start;
    return h;
}

// Paints one line's text area at y: run backgrounds, highlight, the area past the text, and then
// the glyphs.
void TsxEditor::PaintTextLine(QPainter& p, int n, int y)
{
    TsxCustomPainter* scheme = Painter();
    const QColor selFront = ColorOf(scheme ? scheme->GetColor(2) : SelFontColor);
    const QColor selBack = ColorOf(scheme ? scheme->GetColor(3) : SelColor);
    const QColor background = ColorOf(scheme ? scheme->GetColor(0) : Color);
    const TFontInfo& font = FontInUse();
    const int gutterX = GutterWidthInUse();
    const int cw = CharWidth();
    const int lh = LineHeight();
    const int width = viewport()->width();
    const int left = LeftChar();
    // Maps a 1-based column to a pixel x: with a 40-pixel gutter, 8-pixel cells and left column 5,
    // column 6 starts at x 40.
    auto columnX = [&](int column) { return gutterX + (column - 1 - left) * cw; };

    // Rows past the last line only get the background; the gutter is painted separately.
    if (n < 0 || n >= Lines().Count()) {
        p.fillRect(QRect(gutterX, y, width - gutterX, lh), background);
        return;
    }
    const Highlight h = LineHighlight(n, selFront, selBack);
    AnsiString line;
    if (scheme) {
        // The painter must be told the line before it can return the line's text or its attribute
        // runs.
        scheme->SetLineIndex(n);
        line = scheme->CurrentLineText();
    } else {
        line = Lines()[n];
    }
    const int length = static_cast<int>(line.size());
    // One column past the window is drawn too, so a partly shown last column is not left blank.
    const int lastVisible = left + VisibleColumns() + 1;

    // Backgrounds first, glyphs over them all: a glyph that leans or reaches
    // past its cell (italics, '_') keeps its ink where the next run begins.
    segments.clear();
    auto addSegment = [&](int from, int to, const QColor& front, const QColor& back, TFontStyles style) {
        // Columns from..to-1 (1-based), cut to the visible window.
        from = std::max(from, left + 1);
        to = std::min(to, lastVisible + 1);
        if (to <= from) return;
        p.fillRect(QRect(columnX(from), y, (to - from) * cw, lh), back);
        segments.push_back({ from, to, front, style });
    };

    TsxPaintAttr attr;
    int column = 1;
    while (column <= length) {
        attr.Style = font.Style;
        attr.ColorFront = font.Color;
        attr.ColorBack = scheme ? scheme->GetColor(0) : Color;
        // A painter returns the last column of a run that shares one set of attributes; without
        // one the whole line is a single run.
        int last = scheme ? scheme->Paintline(column, attr) : length;
        // The clamp keeps each run at least one column long and within the line, so the loop
        // always advances.
        last = std::clamp(last, column, length);
        const int end = last + 1;
        // Runs wholly left or right of the window are skipped.
        if (column <= lastVisible && end > left + 1) {
            const QColor front = ColorOf(attr.ColorFront);
            const QColor back = ColorOf(attr.ColorBack);
            if (!h.any || end <= h.start || column >= h.end) {
                addSegment(column, end, front, back, attr.Style);
            } else {
                // A run that overlaps the highlight is split into up to three pieces; addSegment
                // drops the empty ones.
                addSegment(column, std::max(column, h.start), front, back, attr.Style);
                addSegment(std::max(column, h.start), std::min(end, h.end), h.front, h.back, attr.Style);
                addSegment(std::min(end, h.end), end, front, back, attr.Style);
            }
        }
        column = end;
    }
    // Right of the text.
    const QColor afterEnd = ColorOf(scheme ? scheme->GetColorAfterLineEnd() : Color);
    // The area right of the text is filled from the end of the line, or from the gutter edge when
    // the line is scrolled out of view to the left.
    const int textEnd = std::max(columnX(length + 1), gutterX);
    p.fillRect(QRect(textEnd, y, width - textEnd, lh), afterEnd);
    // A highlight that runs past the line's end is painted over that area too, up to the right
    // edge when it is Unbounded; stEOL never gets here.
    if (h.any && h.end > length + 1 && SelTypeInUse() != stEOL) {
        const int from = std::max(h.start, length + 1);
        const int x0 = std::max(columnX(from), gutterX);
        const int x1 = h.end >= Unbounded ? width : std::max(columnX(h.end), gutterX);
        if (x1 > x0) p.fillRect(QRect(x0, y, x1 - x0, lh), h.back);
    }
    // Glyphs are placed on the baseline at y + baseAscent, with the 1-based column turned back
    // into a byte index into the line.
    for (const TextSegment& segment : segments)
        glyphs.Draw(p, columnX(segment.from), y + baseAscent, line.data() + segment.from - 1, segment.to - segment.from,
            segment.style, segment.front);
}

// Fills the row's gutter cell, draws a light and a dark line at its right edge, then at most a
// bookmark and a marker image, and the line number only when neither was drawn.
void TsxEditor::PaintGutterLine(QPainter& p, int n, int y)
{
    if (!Gutter()) return;
    const int w = GutterWidthInUse();
    const int lh = LineHeight();
    const QColor colour = ColorOf(Painter() ? Painter()->GetColor(1) : GutterColor());
    p.fillRect(QRect(0, y, w, lh), colour);
    p.setPen(palette().color(QPalette::Light));
    p.drawLine(w - 2, y, w - 2, y + lh - 1);
    p.setPen(palette().color(QPalette::Dark));
    p.drawLine(w - 1, y, w - 1, y + lh - 1);
    bool imageDrawn = false;
    const int mark = BookmarkOnLine(n);
    if (mark >= 0 && n < std::max(1, Lines().Count())) {
        const QPoint at(w / 2 - 6, y + 2);
        const int index = ImageBookmarksBase + mark;
        // An image from the list at ImageBookmarksBase + mark is used when it exists; otherwise
        // the built-in numbered image.
        if (images && ImageBookmarksBase >= 0 && index < static_cast<int>(images->size()))
            p.drawPixmap(QRect(at, QSize(12, 12)), (*images)[static_cast<size_t>(index)]);
        else
            p.drawPixmap(at, bookmarkPixmaps[mark]);
        imageDrawn = true;
    }
    const int markerIndex = LineMarkers().IndexOfMarkerByLine(n);
    if (images && markerIndex >= 0) {
        const int image = LineMarkers().GetMarker(markerIndex)->imageIndex;
        if (image >= 0 && image < static_cast<int>(images->size())) {
            p.drawPixmap(QRect(0, y + 2, 16, 16), (*images)[static_cast<size_t>(image)]);
            imageDrawn = true;
        }
    }
    // Numbers are drawn only for lines that exist and only when no image took the cell.
    if (!imageDrawn && GutterShowLines() && n < Lines().Count()) {
        p.setFont(digitsFont);
        p.setPen(Qt::black);
        // A digits font shorter than the line is centred vertically in it.
        const int top = gutterDigitHeight < lh ? y + (lh - gutterDigitHeight) / 2 : y;
        p.drawText(QRect(0, top, w - 4, gutterDigitHeight), Qt::AlignRight | Qt::AlignVCenter,
            QString::number(n + GutterLinesOffset()));
    }
}

// The caret column is 0-based, so it starts where columnX would put column CaretX + 1; insert mode
// gives a 2-pixel bar, overwrite mode a full cell, inset by one pixel at the top and bottom with a
// height of at least 1.
QRect TsxEditor::CaretRect() const
{
    const int x = (CaretX() - LeftChar()) * CharWidth() + GutterWidthInUse();
    const int y = (CaretY() - TopLine()) * LineHeight();
    const int w = InsertMode() ? 2 : CharWidth();
    return QRect(x, y + 1, w, std::max(1, LineHeight() - 2));
}

void TsxEditor::PaintCaret(QPainter& p)
{
    if (!hasFocus() || !caretOn) return;
    const QRect r = CaretRect();
    // A caret scrolled left into the gutter is not drawn.
    if (r.left() < GutterWidthInUse()) return;
    // XOR with white inverts the pixels beneath, so the caret shows on any background and a second
    // paint would restore them.
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p.fillRect(r, Qt::white);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void TsxEditor::paintEvent(QPaintEvent* e)
{
    QPainter p(viewport());
    const QRect area = e->rect();
    const int lh = LineHeight();
    // Only rows meeting the update rectangle are painted; bottom() is inclusive, so the row
    // holding the last pixel counts.
    const int firstRow = std::max(0, area.top() / lh);
    const int lastRow = area.bottom() / lh;
    for (int row = firstRow; row <= lastRow; ++row) {
        const int n = TopLine() + row;
        const int y = row * lh;
        PaintTextLine(p, n, y);
        // The gutter comes after the text so that it covers any glyph ink leaning left over it.
        PaintGutterLine(p, n, y);
    }
    // The caret comes last so it inverts the finished pixels.
    PaintCaret(p);
}

// --- Caret ---

void TsxEditor::CaretMoved()
{
    // The old rectangle is repainted to erase the caret before the new one is recorded.
    viewport()->update(lastCaretRect);
    lastCaretRect = CaretRect();
    // Showing the caret and restarting the timer keeps it solid right after a move instead of
    // mid-blink.
    caretOn = true;
    if (hasFocus()) caretTimer.start();
    viewport()->update(lastCaretRect);
    // The input method is told where the caret now is, so its candidate window follows.
    if (hasFocus()) QGuiApplication::inputMethod()->update(Qt::ImCursorRectangle);
}

void TsxEditor::InsertModeChanged()
{
    CaretMoved();
}

void TsxEditor::FocusTaken()
{
    setFocus(Qt::MouseFocusReason);
}

bool TsxEditor::HasFocus() const
{
    return hasFocus();
}

void TsxEditor::focusInEvent(QFocusEvent* e)
{
    QAbstractScrollArea::focusInEvent(e);
    caretOn = true;
    caretTimer.start();
    // Under HideSelection the selection appears or disappears with focus, so all of it must be
    // repainted.
    if (HideSelection && BlockNotEmpty()) RepaintAll();
    viewport()->update(CaretRect());
}

void TsxEditor::focusOutEvent(QFocusEvent* e)
{
    QAbstractScrollArea::focusOutEvent(e);
    // caretOn is left as it is; PaintCaret checks focus, so the caret disappears anyway.
    caretTimer.stop();
    if (HideSelection && BlockNotEmpty()) RepaintAll();
    viewport()->update(CaretRect());
}

// --- Keys ---

bool TsxEditor::event(QEvent* e)
{
    // Tab reaches the editor unless its behaviour lets focus move on; with a
    // modifier it always passes to the form.
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Tab && k->modifiers() == Qt::NoModifier && TabBehavior != tbExit) {
            // Qt would use a plain Tab to move focus before keyPressEvent sees it, so it is
            // delivered here first.
            keyPressEvent(k);
            return true;
        }
    }
    return QAbstractScrollArea::event(e);
}

void TsxEditor::keyPressEvent(QKeyEvent* e)
{
    const int shift = ShiftStateOf(e->modifiers());
    BeginKeyStroke(shift);
    int key = VirtualKeyOf(e->key());
    // A Ctrl key that VirtualKeyOf does not map is tried as a shifted digit and sent as that digit
    // key.
    if (key == 0 && (shift & ShiftState::Ctrl)) {
        const int digit = DigitOfShiftedKey(e->key());
        if (digit >= 0) key = Vk::Digit0 + digit;
    }
    if (key == Vk::Tab && (shift != 0 || TabBehavior == tbExit)) {
        // Ignoring the event lets the Tab move focus to the next control.
        e->ignore();
        return;
    }
    bool handled = false;
    if (key != 0) {
        int k = key;
        // KeyPreview may consume the key; only keys it leaves are passed to KeyDown.
        handled = KeyPreview(k, shift);
        if (!handled) KeyDown(k, shift);
        // When the key ran an edit action, it produces no character.
        if (EditActionHandled()) {
            e->accept();
            return;
        }
    }
    if (handled) {
        e->accept();
        return;
    }
    // Backspace and Enter arrive as their characters; with Ctrl held they are
    // the control characters DEL and LF, which the text does not take.
    if (key == Vk::Back) {
        KeyPress((shift & ShiftState::Ctrl) ? '\x7f' : '\b');
    } else if (key == Vk::Return) {
        KeyPress((shift & ShiftState::Ctrl) ? '\n' : '\r');
    } else if (!(shift & (ShiftState::Ctrl | ShiftState::Alt))) {
        const QString typed = e->text();
        for (char32_t c : typed.toUcs4()) {
            char byte = 0;
            if (c >= 32 && c != 127 && platform::characterToByte(c, byte)) KeyPress(byte);
        }
    }
    e->accept();
}

void TsxEditor::keyReleaseEvent(QKeyEvent* e)
{
    // The release is passed on even for keys that map to 0.
    KeyUp(VirtualKeyOf(e->key()), ShiftStateOf(e->modifiers()));
    e->accept();
}

void TsxEditor::inputMethodEvent(QInputMethodEvent* e)
{
    const QString committed = e->commitString();
    // Only committed text is used; preedit text is never shown, and one keystroke covers the whole
    // commit.
    if (!committed.isEmpty()) BeginKeyStroke(0);
    for (char32_t c : committed.toUcs4()) {
        char byte = 0;
        if (c >= 32 && c != 127 && platform::characterToByte(c, byte)) KeyPress(byte);
    }
    e->accept();
}

QVariant TsxEditor::inputMethodQuery(Qt::InputMethodQuery query) const
{
    switch (query) {
    case Qt::ImEnabled:
        return !ReadOnly();
    case Qt::ImCursorRectangle:
        // The caret rectangle is in viewport coordinates, so it is moved by the viewport's offset
        // to be relative to the widget.
        return QRectF(CaretRect().translated(viewport()->pos()));
    case Qt::ImFont:
        return baseFont;
    case Qt::ImCursorPosition:
        return CaretX();
    case Qt::ImSurroundingText:
        // A caret below the last line has empty surrounding text.
        return CaretY() < Lines().Count() ? platform::toQString(Lines()[CaretY()]) : QString();
    default:
        return QAbstractScrollArea::inputMethodQuery(query);
    }
}

// --- Mouse ---

namespace {

MouseButton ButtonOf(Qt::MouseButton b)
{
    // Any other button, including extra buttons, counts as the left one.
    return b == Qt::RightButton ? MouseButton::Right : b == Qt::MiddleButton ? MouseButton::Middle : MouseButton::Left;
}

} // namespace

void TsxEditor::UpdateCursorShape(int px, int py)
{
    // While dragging, the drag cursor is kept wherever the mouse is.
    if (Dragging()) {
        viewport()->setCursor(DragCursor);
        return;
    }
    switch (MouseWhere(px, py)) {
    case mwGutter:
        viewport()->setCursor(GutterCursor);
        break;
    case mwSelected:
        viewport()->setCursor(SelCursor);
        break;
    default:
        viewport()->setCursor(Cursor);
        break;
    }
}

void TsxEditor::mousePressEvent(QMouseEvent* e)
{
    const QPoint pos = e->position().toPoint();
    // The press point is kept so the release can tell a click from a drag.
    pressPoint = pos;
    pressed = true;
    MouseDown(ButtonOf(e->button()), ShiftStateOf(e->modifiers()), pos.x(), pos.y());
    UpdateCursorShape(pos.x(), pos.y());
    e->accept();
}

void TsxEditor::mouseMoveEvent(QMouseEvent* e)
{
    const QPoint pos = e->position().toPoint();
    MouseMove(ShiftStateOf(e->modifiers()), pos.x(), pos.y(), e->buttons() & Qt::LeftButton);
    UpdateCursorShape(pos.x(), pos.y());
    e->accept();
}

void TsxEditor::mouseReleaseEvent(QMouseEvent* e)
{
    const QPoint pos = e->position().toPoint();
    MouseUp(ButtonOf(e->button()), ShiftStateOf(e->modifiers()), pos.x(), pos.y());
    // A click needs a press inside the editor and a move shorter than the platform drag distance.
    if (pressed && (pos - pressPoint).manhattanLength() < QApplication::startDragDistance())
        MouseClick(pos.x(), pos.y());
    pressed = false;
    UpdateCursorShape(pos.x(), pos.y());
    e->accept();
}

void TsxEditor::mouseDoubleClickEvent(QMouseEvent* e)
{
    const QPoint pos = e->position().toPoint();
    // Clearing pressed stops the release that ends a double click from also counting as a click.
    pressed = false;
    MouseDblClick(pos.x(), pos.y());
    e->accept();
}

void TsxEditor::wheelEvent(QWheelEvent* e)
{
    // The raw vertical angle is passed on, typically 120 per wheel notch; horizontal wheel
    // movement is not used.
    MouseWheel(e->angleDelta().y());
    e->accept();
}

void TsxEditor::contextMenuEvent(QContextMenuEvent* e)
{
    if (!popupMenu) {
        // Without a menu the event is ignored, so a parent widget can handle it.
        e->ignore();
        return;
    }
    QPoint at = e->pos();
    if (e->reason() == QContextMenuEvent::Keyboard) {
        const QRect caret = CaretRect();
        // A menu opened from the keyboard appears just below the caret, which is mapped from
        // viewport to widget coordinates first.
        at = viewport()->mapTo(this, QPoint(caret.left(), caret.top() + LineHeight()));
    }
    popupMenu->popup(mapToGlobal(at));
    e->accept();
}

void TsxEditor::ShowHint(const AnsiString& hint, int x, int y)
{
    // x and y are viewport coordinates.
    QToolTip::showText(viewport()->mapToGlobal(QPoint(x, y)), platform::toQString(hint), this);
    hintShown = true;
}

void TsxEditor::HideHint()
{
    if (hintShown) QToolTip::hideText();
    hintShown = false;
}

// --- Clipboard: CR LF inside, LF for the other programs of the desktop ---

bool TsxEditor::ClipboardHasText() const
{
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    return mime && mime->hasText();
}

AnsiString TsxEditor::ClipboardText() const
{
    // Every line ending becomes CR LF: "a\r\nb\rc\n" gives "a\r\nb\r\nc\r\n". CR LF and lone CR
    // are first made LF, so the last step never doubles an ending.
    QString s = QGuiApplication::clipboard()->text();
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    s.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return platform::fromQString(s);
}

void TsxEditor::SetClipboardText(const AnsiString& s)
{
    QString t = platform::toQString(s);
    // Only CR LF pairs become LF; a lone CR is kept as it is.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QGuiApplication::clipboard()->setText(t);
}
