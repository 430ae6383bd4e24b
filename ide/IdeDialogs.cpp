/*
 * Implements two sets of IDE dialog calls. QtIdeDialogs shows the real Qt file, folder, colour,
 * font, print and page setup dialogs, each parented to the active window. ScriptedIdeDialogs shows
 * nothing: it records a line in `shown` for each request and answers from queues filled
 * beforehand, or as a cancel once a queue is empty. Paths pass between byte strings and QString
 * through QFile's file-name encoding, while titles and filters go through platform::toQString.
 * Colours travel as an int with red in the low byte, then green, then blue.
 */
#include "ide/IdeDialogs.h"

#include "platform/gui/QtText.h"

#include <QApplication>
#include <QColorDialog>
#include <QFile>
#include <QFileDialog>
#include <QFontDialog>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>

namespace {

// Decodes a path's bytes with QFile::decodeName, the inverse of Bytes below.
QString Name(const AnsiString& bytes)
{
    return QFile::decodeName(QByteArray::fromStdString(bytes));
}

AnsiString Bytes(const QString& name)
{
    return QFile::encodeName(name).toStdString();
}

} // namespace

// A cancelled dialog gives an empty QString, so the caller gets an empty name.
AnsiString QtIdeDialogs::OpenFileName(const AnsiString& title, const AnsiString& filter, const AnsiString& folder)
{
    return Bytes(QFileDialog::getOpenFileName(
        QApplication::activeWindow(), platform::toQString(title), Name(folder), platform::toQString(filter)));
}

AnsiString QtIdeDialogs::SaveFileName(const AnsiString& title, const AnsiString& filter, const AnsiString& proposed)
{
    return Bytes(QFileDialog::getSaveFileName(
        QApplication::activeWindow(), platform::toQString(title), Name(proposed), platform::toQString(filter)));
}

AnsiString QtIdeDialogs::Directory(const AnsiString& start)
{
    return Bytes(QFileDialog::getExistingDirectory(QApplication::activeWindow(), QString(), Name(start)));
}

bool QtIdeDialogs::Colour(int& colour)
{
    // Unpacks the int as 0x00BBGGRR: 0x0000FF gives (255, 0, 0), pure red. Bits above the 24th are
    // dropped.
    const QColor start(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
    const QColor chosen = QColorDialog::getColor(start, QApplication::activeWindow());
    if (!chosen.isValid()) return false;
    // Packs the result back in the same layout. A cancel gives an invalid colour, and `colour` is
    // then left as it was.
    colour = chosen.red() | (chosen.green() << 8) | (chosen.blue() << 16);
    return true;
}

bool QtIdeDialogs::FontName(AnsiString& name)
{
    bool ok = false;
    // The dialog starts from the current family name alone, and only the chosen family goes back
    // to the caller, not its size or style.
    const QFont font = QFontDialog::getFont(&ok, QFont(platform::toQString(name)), QApplication::activeWindow());
    if (ok) name = platform::fromQString(font.family());
    return ok;
}

// Hands out the queued file names in order. Once the queue is empty, every later file or folder
// request answers with an empty name, as a cancel would.
AnsiString ScriptedIdeDialogs::Next()
{
    if (fileNames.empty()) return {};
    AnsiString answer = fileNames.front();
    fileNames.pop_front();
    return answer;
}

AnsiString ScriptedIdeDialogs::OpenFileName(const AnsiString& title, const AnsiString&, const AnsiString&)
{
    shown.push_back(title);
    return Next();
}

AnsiString ScriptedIdeDialogs::SaveFileName(const AnsiString& title, const AnsiString&, const AnsiString& proposed)
{
    // Title and proposed name are joined with a space, so a check can see which name was offered.
    shown.push_back(title + " " + proposed);
    return Next();
}

AnsiString ScriptedIdeDialogs::Directory(const AnsiString& start)
{
    shown.push_back("Directory " + start);
    return Next();
}

// The request is recorded even when no colour is queued. It then answers false and leaves `colour`
// unchanged.
bool ScriptedIdeDialogs::Colour(int& colour)
{
    shown.push_back("Colour");
    if (colours.empty()) return false;
    colour = colours.front();
    colours.pop_front();
    return true;
}

// Font and printer setup requests are only recorded, and both always answer as cancelled.
bool ScriptedIdeDialogs::FontName(AnsiString&)
{
    shown.push_back("Font");
    return false;
}

bool QtIdeDialogs::Print(QPrinter& printer, int totalPages, bool selection, PrintChoice& choice)
{
    QPrintDialog dialog(&printer);
    // The range is never below 1 to 1, so a document with zero pages still gives the dialog a
    // valid range.
    dialog.setMinMax(1, std::max(1, totalPages));
    dialog.setFromTo(1, std::max(1, totalPages));
    QAbstractPrintDialog::PrintDialogOptions options = QAbstractPrintDialog::PrintToFile
        | QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintShowPageSize;
    // Selection is offered only when the caller says there is one.
    if (selection) options |= QAbstractPrintDialog::PrintSelection;
    dialog.setOptions(options);
    if (dialog.exec() != QDialog::Accepted) return false;
    // Read after exec, because the dialog writes the user's choices into the printer. Any range
    // other than Selection or PageRange maps to All.
    switch (printer.printRange()) {
    case QPrinter::Selection:
        choice.range = PrintChoice::Range::Selection;
        break;
    case QPrinter::PageRange:
        choice.range = PrintChoice::Range::Pages;
        break;
    default:
        choice.range = PrintChoice::Range::All;
        break;
    }
    choice.fromPage = printer.fromPage();
    choice.toPage = printer.toPage();
    choice.copies = printer.copyCount();
    return true;
}

bool QtIdeDialogs::PrinterSetup(QPrinter& printer)
{
    QPageSetupDialog dialog(&printer);
    return dialog.exec() == QDialog::Accepted;
}

// Returns the queued choices in order and records each request. With none queued it answers as
// cancelled and leaves `choice` alone.
bool ScriptedIdeDialogs::Print(QPrinter&, int, bool, PrintChoice& choice)
{
    shown.push_back("Print");
    if (printChoices.empty()) return false;
    choice = printChoices.front();
    printChoices.pop_front();
    return true;
}

bool ScriptedIdeDialogs::PrinterSetup(QPrinter&)
{
    shown.push_back("Printer Setup");
    return false;
}
