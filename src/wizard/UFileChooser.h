#pragma once

#include <QString>

class QWidget;

namespace tessaline {

//! Which file a file dialog asks for.
enum class TFileChoice { Open, Save };

//! The file the user chooses in Qt's own file dialog "dlgOpen" or "dlgSave" (so that the filter and
//! the default extension look the same everywhere); empty when the dialog is cancelled. The filter is
//! Qt's ("Sql File (*.sql)", several separated by ";;"); the dialog starts at the file named by
//! current, when there is one. Main thread only.
QString ChooseFile(QWidget *parent, TFileChoice choice, const QString &defaultExt, const QString &filter,
                   const QString &current = QString());

} // namespace tessaline
