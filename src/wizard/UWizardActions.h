#pragma once

#include <QString>

namespace tessaline {

// The main window's ways into the conversion wizards. Each returns when the wizard is closed; the
// caller then brings the main window to the front. Failures reach the application's error handling.

//! A new session of the convert type ("TableToTable", "QueryToTable", "TableSetToTable",
//! "TableSetToTableSet"); the wizard's shape follows from it.
void ShowNewSessionWizard(const QString &convertType);
//! A new table-to-table session (one to one).
void ShowTableToTableWizard();
//! A new query-to-table session (one to one).
void ShowQueryToTableWizard();
//! A new session of similar tables into one table (many to one).
void ShowTableSetToTableWizard();
//! A new tables-to-tables session (many to many).
void ShowTableSetToTableSetWizard();
//! The wizard of a session file, opened on its summary page.
void ShowSessionFileWizard(const QString &fileName);

} // namespace tessaline
