#include "kinds/postgres/UPostgresDBLogonOption.h"

#include "db/access/UUniConnection.h"

namespace tessaline {

bool TPostgresDBLogonOption::Validate() {
    return ValidateRequired({{m_server, QStringLiteral("Please choose Server.")},
                             {m_database, QStringLiteral("Please choose Database.")}});
}

void TPostgresDBLogonOption::LoadFromCmdParams(const TNameValueList &params) {
    m_username = CmdParam(params, QStringLiteral("pg_username"), QStringLiteral("username"));
    SetPassword(CmdParam(params, QStringLiteral("pg_password"), QStringLiteral("password")));
    m_server = CmdParam(params, QStringLiteral("pg_server"), QStringLiteral("server"));
    m_port = CmdParam(params, QStringLiteral("pg_port"), QStringLiteral("port"));
    m_database = CmdParam(params, QStringLiteral("pg_database"), QStringLiteral("database"));
}

QString TPostgresDBLogonOption::GetCmdLineText() const {
    return CmdLineText({{QStringLiteral("pg_username"), m_username},
                        {QStringLiteral("pg_password"), Password()},
                        {QStringLiteral("pg_server"), m_server},
                        {QStringLiteral("pg_port"), m_port},
                        {QStringLiteral("pg_database"), m_database}});
}

void TPostgresDBLogonOption::LoadFromConnection(const TUniConnection &connection) {
    m_username = connection.Username();
    SetPassword(connection.Password());
    m_server = connection.Server();
    m_port = PortText(connection, DefaultPort);
    m_database = connection.Database();
}

void TPostgresDBLogonOption::ApplyToConnection(TUniConnection &connection) const {
    ApplyServerSettings(connection, m_server, m_port, DefaultPort, m_database, m_username, Password());
}

QString TPostgresDBLogonOption::GetDBType() const {
    return QStringLiteral("PostgreSQL");
}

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
