/*
 * Runs a modal, non-native Qt file dialog, either to open an existing file or to save under any
 * name, and returns the chosen path.
 */
#include "wizard/UFileChooser.h"

#include <QFileDialog>
#include <QFileInfo>

namespace tessaline {

QString ChooseFile(QWidget *parent, TFileChoice choice, const QString &defaultExt, const QString &filter,
                   const QString &current) {
    const bool open = choice == TFileChoice::Open;
    QFileDialog dialog(parent);
    dialog.setObjectName(open ? QStringLiteral("dlgOpen") : QStringLiteral("dlgSave"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setDefaultSuffix(defaultExt);
    dialog.setNameFilter(filter);
    // With a current path, the dialog opens in that path's folder if the folder exists and
    // preselects its file name; for example, "/data/a.csv" gives the folder /data and "a.csv".
    if (!current.isEmpty()) {
        const QFileInfo file(current);
        if (file.dir().exists())
            dialog.setDirectory(file.dir());
        dialog.selectFile(file.fileName());
    }
    // A cancelled dialog, or one that returns no selection, gives an empty string.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

} // namespace tessaline
