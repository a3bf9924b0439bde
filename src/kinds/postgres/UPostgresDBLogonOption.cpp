/*
 * Holds a PostgreSQL logon as texts and moves it between command-line parameters, a connection
 * object and stored settings. The same five keys serve reading and writing command lines, so the
 * two stay in step.
 */
#include "kinds/postgres/UPostgresDBLogonOption.h"

#include "db/access/UUniConnection.h"

namespace tessaline {

namespace {

// These keys are shared by LoadFromCmdParams, GetCmdLineText and CmdLineKeys, so all three agree
// on the names.
const QString UsernameKey = QStringLiteral("pg_username");
const QString PasswordKey = QStringLiteral("pg_password");
const QString ServerKey = QStringLiteral("pg_server");
const QString PortKey = QStringLiteral("pg_port");
const QString DatabaseKey = QStringLiteral("pg_database");

} // namespace

// Only server and database are required; username, port and password may stay empty.
bool TPostgresDBLogonOption::Validate() {
    return ValidateRequired({{m_server, QStringLiteral("Please choose Server.")},
                             {m_database, QStringLiteral("Please choose Database.")}});
}

void TPostgresDBLogonOption::LoadFromCmdParams(const TNameValueList &params) {
    m_username = CmdParam(params, UsernameKey);
    // The password goes through SetPassword rather than a field of this class.
    SetPassword(CmdParam(params, PasswordKey));
    m_server = CmdParam(params, ServerKey);
    m_port = CmdParam(params, PortKey);
    m_database = CmdParam(params, DatabaseKey);
}

QString TPostgresDBLogonOption::GetCmdLineText() const {
    return CmdLineText({{UsernameKey, m_username},
                        {PasswordKey, Password()},
                        {ServerKey, m_server},
                        {PortKey, m_port},
                        {DatabaseKey, m_database}});
}

QStringList TPostgresDBLogonOption::CmdLineKeys() const {
    return {UsernameKey, PasswordKey, ServerKey, PortKey, DatabaseKey};
}

void TPostgresDBLogonOption::LoadFromConnection(const TUniConnection &connection) {
    m_username = connection.Username();
    SetPassword(connection.Password());
    m_server = connection.Server();
    // DefaultPort is handed to PortText together with the connection.
    m_port = PortText(connection, DefaultPort);
    m_database = connection.Database();
}

void TPostgresDBLogonOption::ApplyToConnection(TUniConnection &connection) const {
    // The password is taken through Password(), the same accessor that GetCmdLineText uses.
    ApplyServerSettings(connection, m_server, m_port, DefaultPort, m_database, m_username, Password());
}

QString TPostgresDBLogonOption::GetDBType() const {
    return QStringLiteral("PostgreSQL");
}

// A missing Port reads as "5432", the text form of DefaultPort. The password is neither read here
// nor written in WriteTexts, unlike the command-line text, which carries it.
void TPostgresDBLogonOption::ReadTexts(const TTextReader &read) {
    m_username = read(QStringLiteral("Username"), QString());
    m_server = read(QStringLiteral("Server"), QString());
    m_port = read(QStringLiteral("Port"), QStringLiteral("5432"));
    m_database = read(QStringLiteral("Database"), QString());
}

void TPostgresDBLogonOption::WriteTexts(const TTextWriter &write) const {
    write(QStringLiteral("Username"), m_username);
    write(QStringLiteral("Server"), m_server);
    write(QStringLiteral("Port"), m_port);
    write(QStringLiteral("Database"), m_database);
}

} // namespace tessaline
