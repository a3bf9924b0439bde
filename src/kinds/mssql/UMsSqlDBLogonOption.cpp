#include "kinds/mssql/UMsSqlDBLogonOption.h"

#include "base/URegistry.h"
#include "db/access/UUniConnection.h"

namespace tessaline {

namespace {

const QString UsernameName = QStringLiteral("Username");
const QString AuthenticationOption = QStringLiteral("Authentication");
const QString ServerAuthenticationOption = QStringLiteral("auServer");

} // namespace

bool TMsSqlDBLogonOption::Validate() {
    return ValidateRequired({{m_server, QStringLiteral("Please choose Server.")},
                             {m_database, QStringLiteral("Please choose Database.")},
                             {m_authentication, QStringLiteral("Please choose Authentication.")}});
}

void TMsSqlDBLogonOption::LoadFromCmdParams(const TNameValueList &params) {
    m_username = CmdParam(params, QStringLiteral("mssql_username"), QStringLiteral("username"));
    SetPassword(CmdParam(params, QStringLiteral("mssql_password"), QStringLiteral("password")));
    m_server = CmdParam(params, QStringLiteral("mssql_server"), QStringLiteral("server"));
    m_port = CmdParam(params, QStringLiteral("mssql_port"), QStringLiteral("port"));
    m_database = CmdParam(params, QStringLiteral("mssql_database"), QStringLiteral("database"));
    m_authentication = CmdParam(params, QStringLiteral("mssql_auth"), QStringLiteral("auth"), true);
}

QString TMsSqlDBLogonOption::GetCmdLineText() const {
    return CmdLineText({{QStringLiteral("mssql_username"), m_username},
                        {QStringLiteral("mssql_password"), Password()},
                        {QStringLiteral("mssql_server"), m_server},
                        {QStringLiteral("mssql_port"), m_port},
                        {QStringLiteral("mssql_database"), m_database},
                        {QStringLiteral("mssql_auth"), m_authentication}});
}

void TMsSqlDBLogonOption::LoadFromConnection(const TUniConnection &connection) {
    m_username = connection.Username();
    SetPassword(connection.Password());
    m_server = connection.Server();
    m_port = PortText(connection, DefaultPort);
    m_database = connection.Database();
    m_authentication = connection.SpecificOption(AuthenticationOption)
                                   .compare(ServerAuthenticationOption, Qt::CaseInsensitive) == 0
                           ? ServerAuthentication
                           : WindowsAuthentication;
}

void TMsSqlDBLogonOption::ApplyToConnection(TUniConnection &connection) const {
    const bool serverAuthentication = IsServerAuthentication(m_authentication);
    ApplyServerSettings(connection, m_server, m_port, DefaultPort, m_database,
                        serverAuthentication ? m_username : QString(),
                        serverAuthentication ? Password() : QString());
    connection.SetSpecificOption(AuthenticationOption, serverAuthentication ? ServerAuthenticationOption
                                                                            : QStringLiteral("auWindows"));
}

QString TMsSqlDBLogonOption::GetDBType() const {
    return QStringLiteral("SQL Server");
}

bool TMsSqlDBLogonOption::IsServerAuthentication(const QString &authentication) {
    return authentication.compare(ServerAuthentication, Qt::CaseInsensitive) == 0 ||
           authentication.compare(u"server", Qt::CaseInsensitive) == 0;
}

void TMsSqlDBLogonOption::ReadTexts(const TTextReader &read) {
    m_server = read(QStringLiteral("Server"), QString());
    m_port = read(QStringLiteral("Port"), QStringLiteral("1433"));
    m_authentication = read(QStringLiteral("Authentication"), QString());
    m_username = read(UsernameName, QString());
    m_database = read(QStringLiteral("Database"), QString());
}

void TMsSqlDBLogonOption::WriteTexts(const TTextWriter &write) const {
    write(QStringLiteral("Server"), m_server);
    write(QStringLiteral("Port"), m_port);
    write(QStringLiteral("Authentication"), m_authentication);
    write(UsernameName, m_username);
    write(QStringLiteral("Database"), m_database);
}

void TMsSqlDBLogonOption::WriteRegistry(const QString &key) const {
    TDBLogonOption::WriteRegistry(key);
    // Windows authentication logs on as the account that runs the program: a saved entry keeps
    // no user and no password that could be picked up later.
    if (!IsServerAuthentication(m_authentication)) {
        WriteRegString(key, UsernameName, QString());
        ForgetRegistryPassword(key);
    }
}

} // namespace tessaline
