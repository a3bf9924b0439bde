/*
 * Keeps the SQL Server logon settings (server, port, database, authentication, user and password)
 * and moves them between command-line parameters, a connection, a text store and the registry. The
 * authentication text decides whether the user and password are used. Anything other than server
 * authentication means Windows authentication, and then neither the connection nor the saved
 * registry entry gets credentials. The connection stores the choice as its Authentication option,
 * auServer or auWindows.
 */
#include "kinds/mssql/UMsSqlDBLogonOption.h"

#include "base/URegistry.h"
#include "db/access/UUniConnection.h"

namespace tessaline {

namespace {

// Parameter names on the command line; CmdLineKeys and GetCmdLineText use the same six.
const QString UsernameKey = QStringLiteral("mssql_username");
const QString PasswordKey = QStringLiteral("mssql_password");
const QString ServerKey = QStringLiteral("mssql_server");
const QString PortKey = QStringLiteral("mssql_port");
const QString DatabaseKey = QStringLiteral("mssql_database");
const QString AuthenticationKey = QStringLiteral("mssql_auth");
const QString UsernameName = QStringLiteral("Username");
const QString AuthenticationOption = QStringLiteral("Authentication");
const QString ServerAuthenticationOption = QStringLiteral("auServer");

} // namespace

bool TMsSqlDBLogonOption::Validate() {
    // The user name is not required, since Windows authentication works without one.
    return ValidateRequired({{m_server, QStringLiteral("Please choose Server.")},
                             {m_database, QStringLiteral("Please choose Database.")},
                             {m_authentication, QStringLiteral("Please choose Authentication.")}});
}

void TMsSqlDBLogonOption::LoadFromCmdParams(const TNameValueList &params) {
    m_username = CmdParam(params, UsernameKey);
    SetPassword(CmdParam(params, PasswordKey));
    m_server = CmdParam(params, ServerKey);
    m_port = CmdParam(params, PortKey);
    m_database = CmdParam(params, DatabaseKey);
    m_authentication = CmdParam(params, AuthenticationKey, true);
}

QString TMsSqlDBLogonOption::GetCmdLineText() const {
    return CmdLineText({{UsernameKey, m_username},
                        {PasswordKey, Password()},
                        {ServerKey, m_server},
                        {PortKey, m_port},
                        {DatabaseKey, m_database},
                        {AuthenticationKey, m_authentication}});
}

QStringList TMsSqlDBLogonOption::CmdLineKeys() const {
    return {UsernameKey, PasswordKey, ServerKey, PortKey, DatabaseKey, AuthenticationKey};
}

void TMsSqlDBLogonOption::LoadFromConnection(const TUniConnection &connection) {
    m_username = connection.Username();
    SetPassword(connection.Password());
    m_server = connection.Server();
    m_port = PortText(connection, DefaultPort);
    m_database = connection.Database();
    // Only the option text auServer, in any letter case, maps to server authentication; any other
    // or missing value is read as Windows.
    m_authentication = connection.SpecificOption(AuthenticationOption)
                                   .compare(ServerAuthenticationOption, Qt::CaseInsensitive) == 0
                           ? ServerAuthentication
                           : WindowsAuthentication;
}

void TMsSqlDBLogonOption::ApplyToConnection(TUniConnection &connection) const {
    const bool serverAuthentication = IsServerAuthentication(m_authentication);
    // Windows authentication passes an empty user and password, so the connection carries no
    // credentials.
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
    // Example: "SERVER", or the ServerAuthentication text in any case, gives true; an empty text
    // gives false.
    return authentication.compare(ServerAuthentication, Qt::CaseInsensitive) == 0 ||
           authentication.compare(u"server", Qt::CaseInsensitive) == 0;
}

void TMsSqlDBLogonOption::ReadTexts(const TTextReader &read) {
    m_server = read(QStringLiteral("Server"), QString());
    // The port defaults to 1433, the usual SQL Server port, when the store has none; the password
    // is neither read nor written here.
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
    // The base entry is written first, so the blanking below overwrites what it saved.
    TDBLogonOption::WriteRegistry(key);
    // Windows authentication logs on as the account that runs the program: a saved entry keeps
    // no user and no password that could be picked up later.
    if (!IsServerAuthentication(m_authentication)) {
        WriteRegString(key, UsernameName, QString());
        ForgetRegistryPassword(key);
    }
}

} // namespace tessaline
