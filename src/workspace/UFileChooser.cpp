/*
 * Asks the user for one file to open or save, using Qt's own file dialog rather than the native
 * one. Returns the chosen path, or an empty string when the dialog is cancelled.
 */
#include "workspace/UFileChooser.h"

#include <QFileDialog>

namespace tessaline {

QString ChooseFile(QWidget *parent, TFileChoice choice, const QString &defaultExt, const QString &filter) {
    const bool open = choice == TFileChoice::Open;
    QFileDialog dialog(parent);
    dialog.setObjectName(open ? QStringLiteral("dlgOpen") : QStringLiteral("dlgSave"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    // Open accepts only an existing file. Save accepts any name, and setDefaultSuffix adds
    // defaultExt when the typed name has no suffix.
    dialog.setFileMode(open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setDefaultSuffix(defaultExt);
    dialog.setNameFilter(filter);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

} // namespace tessaline
