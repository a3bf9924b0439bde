#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace tessaline {

//! One of the four conversions the main window and the start dialog start: its wizard, its convert
//! type, the file type of its sessions and the captions that name it.
struct TConvertStart {
    //! The wizard action ("actTableToTable") and the session action ("actTableToTableSession").
    QString WizardAction;
    QString SessionAction;
    QString WizardClass;
    QString ConvertType;
    //! The session files' default extension without dot and the open dialog's filter.
    QString DefaultExt;
    QString Filter;
    //! The start dialog's link caption.
    QString LinkCaption;
    //! The name part of the start dialog's controls ("Table": "lnkWizardTable", "btnRecentTable").
    QString ControlName;
};

//! Table to table, query to table, tables to tables, similar tables to one table, in menu order.
const QList<TConvertStart> &ConvertStarts();

//! The recently used session files of the convert type, latest first; none when the session object
//! factory knows no list for it.
QStringList RecentSessionFiles(const QString &convertType);

} // namespace tessaline
