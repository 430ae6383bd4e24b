/*
 * Helpers shared by the program's controls. They convert colours between QColor and a packed
 * integer with red in the low byte, pick the default control font, and describe or change a
 * widget's font. They also apply back and text colours across several palette roles, place widgets
 * within a clamped range, and answer a few state queries. Colours the program sees pass through
 * the Palette as indexes, and BackColour reads the Base role that SetBackColour writes.
 */
#include "screen/controls/ProgramControl.h"

#include "pictures/Palette.h"
#include "platform/gui/QtText.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <string>

namespace controls {

QColor ToQColor(int windowsColor)
{
    // Red is the low byte, green the next and blue the third; the top byte is ignored, so 0x0000FF
    // gives pure red.
    const auto c = static_cast<unsigned>(windowsColor);
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF));
}

int FromQColor(const QColor& color)
{
    // The inverse of ToQColor; alpha is dropped.
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

QFont ControlFont(FontHeight height)
{
    static const QString classic = QStringLiteral("MS Sans Serif");
    QFont font;
    // Without the classic family, the platform's general font with a sans-serif hint stands in.
    if (QFontDatabase::hasFamily(classic)) {
        font.setFamily(classic);
    } else {
        font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
        font.setStyleHint(QFont::SansSerif);
    }
    font.setPixelSize(static_cast<int>(height));
    return font;
}

// A font set by pixel height has no point size of its own; the screen counts
// 96 pixels to the inch, as the classic dialog font was designed for.
static int PointSize(const QFont& font)
{
    if (font.pointSize() > 0) return font.pointSize();
    // A pixel size of 13 gives 13 * 72 / 96 = 9.75, rounded to 10 points.
    return static_cast<int>(std::lround(font.pixelSize() * 72.0 / 96.0));
}

AnsiString FontText(const QWidget& widget, const Palette& palette)
{
    const QFont font = widget.font();
    // Bits 1 bold, 2 italic, 4 underline, the same bits ChangeFont reads.
    const int style = (font.bold() ? 1 : 0) | (font.italic() ? 2 : 0) | (font.underline() ? 4 : 0);
    const int colour = palette.PaletteIndexOf(FromQColor(widget.palette().color(QPalette::Text)));
    // Four fields joined by CR LF: family, point size, style bits, palette index of the text
    // colour.
    return platform::fromQString(font.family()) + "\r\n" + std::to_string(PointSize(font)) + "\r\n"
        + std::to_string(style) + "\r\n" + std::to_string(colour);
}

void ChangeFont(QWidget& widget, const Palette& palette, const AnsiString& name, int size, int style, int colour)
{
    QFont font = widget.font();
    // An empty name, a size of 0 or less, or a negative colour or style leaves that part as it
    // was.
    if (!name.empty()) font.setFamily(platform::toQString(name));
    if (colour >= 0) SetTextColour(widget, palette.PaletteColor(colour));
    // Capped as drawn text is: no font grows past 1000 points.
    if (size > 0) font.setPointSize(std::min(size, 1000));
    if (style >= 0) {
        font.setBold(style & 1);
        font.setItalic(style & 2);
        font.setUnderline(style & 4);
    }
    widget.setFont(font);
}

void SetBackColour(QWidget& widget, int windowsColor)
{
    QPalette colours = widget.palette();
    // The same colour goes to the window, base and button roles, so any kind of control shows it.
    for (auto role : { QPalette::Window, QPalette::Base, QPalette::Button })
        colours.setColor(role, ToQColor(windowsColor));
    widget.setPalette(colours);
    // Without auto fill a plain widget does not paint its Window role.
    widget.setAutoFillBackground(true);
}

int BackColour(const QWidget& widget, const Palette& palette)
{
    // Read from Base, one of the roles SetBackColour writes.
    return palette.PaletteIndexOf(FromQColor(widget.palette().color(QPalette::Base)));
}

void SetTextColour(QWidget& widget, int windowsColor)
{
    QPalette colours = widget.palette();
    for (auto role : { QPalette::WindowText, QPalette::Text, QPalette::ButtonText })
        colours.setColor(role, ToQColor(windowsColor));
    widget.setPalette(colours);
}

void PlaceControl(QWidget& widget, long long left, long long top, long long width, long long height)
{
    // Positions are clamped to plus or minus 32767 and sizes to 0..32767: a width of -5 becomes 0,
    // a left of 40000 becomes 32767.
    static constexpr long long reach = 32767;
    auto position = [](long long v) { return static_cast<int>(std::clamp(v, -reach, reach)); };
    auto size = [](long long v) { return static_cast<int>(std::clamp(v, 0LL, reach)); };
    widget.setGeometry(position(left), position(top), size(width), size(height));
}

void ReplaceDimensions(QWidget& widget, int left, int top, int width, int height)
{
    const QRect r = widget.geometry();
    // A negative argument keeps that field of the current geometry.
    PlaceControl(widget, left >= 0 ? left : r.x(), top >= 0 ? top : r.y(), width >= 0 ? width : r.width(),
        height >= 0 ? height : r.height());
}

int TextWidth(const QWidget& widget, const AnsiString& text)
{
    return QFontMetrics(widget.font()).horizontalAdvance(platform::toQString(text));
}

void SetHint(QWidget& widget, const AnsiString& hint)
{
    if (!hint.empty()) widget.setToolTip(platform::toQString(hint));
}

bool IsHidden(const QWidget& widget)
{
    // Judged against the parent, so a control not hidden itself counts as shown while its window
    // is still hidden.
    return !widget.isVisibleTo(widget.parentWidget());
}

bool HasFocusWithin(const QWidget& widget)
{
    const QWidget* focused = QApplication::focusWidget();
    // True when the focused widget is the control itself or any widget inside it.
    return focused && (focused == &widget || widget.isAncestorOf(focused));
}

} // namespace controls
