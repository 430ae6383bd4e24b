#include "platform/widgets/LongTexts.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QHash>
#include <QPlainTextEdit>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace platform {

namespace {

// A title bar and a frame as window managers draw them, with some to spare.
constexpr int FrameAllowance = 60;

} // namespace

QRect RoomForBox(const QWidget* box)
{
    const QScreen* screen = box && box->screen() ? box->screen() : QGuiApplication::primaryScreen();
    const QRect free = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    return free.adjusted(0, FrameAllowance, 0, 0);
}

int LinesAtLeast(const QString& text, const QFontMetrics& metrics, int lineWidth, int enough, LineFeeds feeds)
{
    lineWidth = std::max(lineWidth, 1);
    // A program's text holds few distinct characters: each is measured once.
    QHash<char16_t, int> advances;
    int lines = 1;
    qint64 filled = 0;
    for (const QChar c : text) {
        if (lines >= enough) break;
        if (c == QLatin1Char('\n') && feeds == LineFeeds::EndLines) {
            ++lines;
            filled = 0;
            continue;
        }
        auto advance = advances.find(c.unicode());
        if (advance == advances.end()) advance = advances.insert(c.unicode(), metrics.horizontalAdvance(c));
        filled += *advance;
        if (filled > lineWidth) {
            ++lines;
            filled = *advance;
        }
    }
    return std::min(lines, enough);
}

QPlainTextEdit* NewScrolledText(QWidget* parent)
{
    auto* view = new QPlainTextEdit(parent);
    view->setObjectName(QStringLiteral("ScrolledText"));
    view->setReadOnly(true);
    // The keys a read-only view leaves alone (Enter, Esc) reach the box.
    view->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    return view;
}

} // namespace platform
