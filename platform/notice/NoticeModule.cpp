// The notice module (see platform/NoticeBox.h): a message box and nothing
// else, built on the system's Qt Widgets alone, so that a program that cannot
// find its window module can still say so on the desktop.
#include "platform/gui/QtPluginFolders.h"

#include <QApplication>
#include <QMessageBox>

namespace {

// Texts are 8-bit; the box wants plain line feeds.
QString BoxText(const char* text)
{
    return QString::fromLatin1(text).replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

} // namespace

extern "C" __attribute__((visibility("default"))) void QvShowNotice(const char* caption, const char* text)
{
    static char name[] = "quorvatine";
    static char* arguments[] = { name, nullptr };
    int count = 1;
    const auto application = platform::MakeQtApplication<QApplication>(count, arguments);
    QMessageBox box(QMessageBox::Critical, BoxText(caption), BoxText(text), QMessageBox::Ok);
    box.exec();
}
