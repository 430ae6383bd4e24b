/*
 * Answers desktop questions through Qt's GUI application and collects the answers in one table,
 * which QtDesktopQueries returns. Each query first checks that the application object is a
 * QGuiApplication. With no application, or only a core one, it reports false and changes nothing.
 */
#include "platform/SystemQueries.h"
#include "platform/gui/ClipboardImage.h"
#include "platform/gui/QtText.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QScreen>

namespace platform {

namespace {

// Null both when no application exists and when the application is only a QCoreApplication.
QGuiApplication* GuiApplication()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance());
}

bool DesktopSize(int& width, int& height)
{
    // Width and height are left untouched when this returns false.
    QScreen* screen = GuiApplication() ? QGuiApplication::primaryScreen() : nullptr;
    if (!screen) return false;
    width = screen->size().width();
    height = screen->size().height();
    return true;
}

QClipboard* SystemClipboard()
{
    return GuiApplication() ? QGuiApplication::clipboard() : nullptr;
}

bool ClipboardText(AnsiString& text)
{
    QClipboard* clipboard = SystemClipboard();
    if (clipboard) text = fromQString(clipboard->text());
    return clipboard != nullptr;
}

bool SetClipboardText(const AnsiString& text)
{
    QClipboard* clipboard = SystemClipboard();
    if (clipboard) clipboard->setText(toQString(text));
    return clipboard != nullptr;
}

bool ClearClipboard()
{
    QClipboard* clipboard = SystemClipboard();
    if (clipboard) clipboard->clear();
    return clipboard != nullptr;
}

bool ApplicationActive()
{
    return GuiApplication() && QGuiApplication::applicationState() == Qt::ApplicationActive;
}

bool ClipboardHoldsPicture()
{
    // A null clipboard or null MIME data both count as holding no picture.
    const QMimeData* data = SystemClipboard() ? SystemClipboard()->mimeData() : nullptr;
    return data && data->hasImage();
}

constexpr DesktopQueries queries { DesktopSize, ClipboardText, SetClipboardText, ClearClipboard, ApplicationActive,
    ClipboardHoldsPicture, ClearClipboardImage };

} // namespace

const DesktopQueries& QtDesktopQueries()
{
    return queries;
}

} // namespace platform
