/*
 * Shows a modal Qt file dialog over the active window that picks a file to open, a file to save or
 * a folder, as the request's kind says, and answers the chosen path in the system's file-name
 * encoding, or an empty string when nothing was chosen.
 */
#include "platform/widgets/QtDialogs.h"
#include "platform/gui/QtText.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QStringList>

namespace platform {

AnsiString QtChooseFile(const FileDialogRequest& request)
{
    // An empty folder starts the dialog in the current directory.
    const QString folder = request.folder.empty() ? QDir::currentPath() : QFile::decodeName(request.folder.c_str());
    QFileDialog dialog(QApplication::activeWindow(), toQString(request.title), folder);
    switch (request.kind) {
    case FileDialogKind::Open:
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        break;
    case FileDialogKind::Save:
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        break;
    case FileDialogKind::Folder:
        // Creating a folder from the dialog is allowed.
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly, true);
        break;
    }
    // A folder dialog takes no name filters and proposes no name.
    if (request.kind != FileDialogKind::Folder) {
        QStringList filters;
        for (const AnsiString& filter : QtNameFilters(request.filter))
            filters << toQString(filter);
        if (!filters.isEmpty()) {
            dialog.setNameFilters(filters);
            // filterIndex counts from 1: with three filters, 2 selects filters[1], while 0 or 4
            // selects none and leaves Qt's first.
            const int index = request.filterIndex - 1;
            if (index >= 0 && index < filters.size()) dialog.selectNameFilter(filters[index]);
        }
        // A name with wildcards is a filter of its own in the Windows dialog;
        // here it would only be a strange proposed name.
        const QString initial = QFile::decodeName(request.initialName.c_str());
        if (!initial.isEmpty() && !initial.contains('*') && !initial.contains('?')) dialog.selectFile(initial);
    }
    // Cancel, Esc or the close box all give an empty answer.
    if (dialog.exec() != QDialog::Accepted) return {};
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty()) return {};
    return QFile::encodeName(chosen.front()).toStdString();
}

} // namespace platform
