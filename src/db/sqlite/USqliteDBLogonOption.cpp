/*
 * Logon option for SQLite whose only value is the database path. The path moves between
 * command-line parameters, a connection, and a text store under the key "Database".
 */
#include "db/sqlite/USqliteDBLogonOption.h"

#include "db/access/UUniConnection.h"

namespace tessaline {

namespace {

const QString DatabaseName = QStringLiteral("Database");

} // namespace

bool TSqliteDBLogonOption::Validate() {
    // The database path is the one required value.
    return ValidateRequired({{m_database, QStringLiteral("Please choose Database.")}});
}

void TSqliteDBLogonOption::LoadFromCmdParams(const TNameValueList &params) {
    // Reads the same "sqlite_database" key that GetCmdLineText writes.
    m_database = CmdParam(params, QStringLiteral("sqlite_database"), QStringLiteral("database"));
}

QString TSqliteDBLogonOption::GetCmdLineText() const {
    return CmdLineText({{QStringLiteral("sqlite_database"), m_database}});
}

void TSqliteDBLogonOption::LoadFromConnection(const TUniConnection &connection) {
    m_database = connection.Database();
}

void TSqliteDBLogonOption::ApplyToConnection(TUniConnection &connection) const {
    connection.SetDatabase(m_database);
}

QString TSqliteDBLogonOption::GetDBType() const {
    return QStringLiteral("SQLite");
}

void TSqliteDBLogonOption::ReadTexts(const TTextReader &read) {
    // A store without the key gives an empty path, which Validate then rejects.
    m_database = read(DatabaseName, QString());
}

void TSqliteDBLogonOption::WriteTexts(const TTextWriter &write) const {
    write(DatabaseName, m_database);
}

} // namespace tessaline
