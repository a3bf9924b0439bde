/*
 * Keeps the path of the SQLite database file for a logon and moves it between command-line
 * parameters, a connection and the stored option texts. The command line uses the key
 * "sqlite_database" and the stored texts use the name "Database".
 */
#include "kinds/sqlite/USqliteDBLogonOption.h"

#include "base/UException.h"
#include "base/UStrUtils.h"
#include "db/access/UUniConnection.h"

namespace tessaline {

namespace {

// The same key is used to read the parameter, to write the command-line text and to list the
// accepted keys.
const QString DatabaseKey = QStringLiteral("sqlite_database");
// Used only by ReadTexts and WriteTexts, so the stored texts use a different name from the command
// line.
const QString DatabaseName = QStringLiteral("Database");
// Validate and ApplyToConnection both use this message, so a missing path reads the same wherever
// it is caught.
const QString DatabaseMissing = QStringLiteral("Please choose Database.");

} // namespace

bool TSqliteDBLogonOption::Validate() {
    return ValidateRequired({{m_database, DatabaseMissing}});
}

void TSqliteDBLogonOption::LoadFromCmdParams(const TNameValueList &params) {
    m_database = CmdParam(params, DatabaseKey);
}

QString TSqliteDBLogonOption::GetCmdLineText() const {
    return CmdLineText({{DatabaseKey, m_database}});
}

QStringList TSqliteDBLogonOption::CmdLineKeys() const {
    return {DatabaseKey};
}

void TSqliteDBLogonOption::LoadFromConnection(const TUniConnection &connection) {
    m_database = connection.Database();
}

void TSqliteDBLogonOption::ApplyToConnection(TUniConnection &connection) const {
    // The path reaches the connection before the check below. That check trims blanks, so a path
    // of only spaces is refused like an empty one.
    connection.SetDatabase(m_database);
    // Without a file the driver opens an empty temporary database, and whatever runs there is lost.
    if (TrimBlanks(m_database).isEmpty())
        throw Exception(DatabaseMissing);
}

QString TSqliteDBLogonOption::GetDBType() const {
    return QStringLiteral("SQLite");
}

void TSqliteDBLogonOption::ReadTexts(const TTextReader &read) {
    m_database = read(DatabaseName, QString());
}

void TSqliteDBLogonOption::WriteTexts(const TTextWriter &write) const {
    write(DatabaseName, m_database);
}

} // namespace tessaline
