#pragma once

#include "base/UNameValueList.h"

#include <functional>

#include <QString>

class QWidget;

namespace tessaline {

class TDBObjectFactory;
class TTableInfo;

//! The workspace windows the wizard pages open. The wizard sits below the workspace, so the
//! workspace sets these entries at start; a page whose entry is empty tells the user that the
//! command is not available in this build. Main thread only.
struct TWizardHooks {
    //! The create-table dialog on the side's database, prefilled from the description when there is
    //! one, else from the columns (column name -> type); the dialog's schema starts at schema. Gives
    //! the created table's name, or an empty text when no table was created.
    std::function<QString(QWidget *parent, TDBObjectFactory *factory, const QString &schema,
                          const TTableInfo *description, const TNameValueList &columns)>
        CreateTable;
    //! The data viewer over the rows of the statement on the side's database.
    std::function<void(QWidget *parent, TDBObjectFactory *factory, const QString &sql)> ShowData;
    //! A stand-alone SQL window on the side's database that runs the statement.
    std::function<void(TDBObjectFactory *factory, const QString &sql)> ShowStandaloneSql;
};

//! The process-wide hooks.
TWizardHooks &WizardHooks();

} // namespace tessaline
