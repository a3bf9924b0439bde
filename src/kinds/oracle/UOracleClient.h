#pragma once

#include <QString>
#include <QStringList>

namespace tessaline {

// Where the installed Oracle client is and what it knows: its home folder, the folder of
// "tnsnames.ora", the bulk loader, and the TNS aliases.

//! ORACLE_HOME from the environment; else the folder of the installed Oracle ODBC driver's
//! library (an Instant Client folder); empty when neither is known.
QString GetOracleHome();
//! TNS_ADMIN from the environment (at most 255 characters); empty when not set.
QString GetTnsAdmin();
//! Whether the bulk loader sqlldr is in the Oracle home's "bin" folder or, for an Instant Client,
//! in the home itself.
bool IsLoaderInstalled();
//! The aliases of "tnsnames.ora" (in TNS_ADMIN, else the home's "network/admin", else its
//! "net80/admin"), in file order, with a ".WORLD" domain left out. A missing or unreadable file
//! leaves what was collected; the list is cleared first.
void GetTnsAliases(QStringList &list);

//! The aliases of a tnsnames.ora text.
QStringList ParseTnsAliases(const QString &text);

} // namespace tessaline
