#include "kinds/oracle/UOracleDBLogonOption.h"

#include "db/access/UUniConnection.h"

#include <QStringList>

namespace tessaline {

namespace {

const QString UsernameKey = QStringLiteral("oracle_username");
const QString PasswordKey = QStringLiteral("oracle_password");
const QString DatabaseKey = QStringLiteral("oracle_database");
const QString ModeKey = QStringLiteral("oracle_mode");
const QString UnicodeKey = QStringLiteral("oracle_unicode");
const QString ConnectModeOption = QStringLiteral("ConnectMode");
const QString UseUnicodeOption = QStringLiteral("UseUnicode");

} // namespace

bool TOracleDBLogonOption::Validate() {
    return ValidateRequired({{m_username, QStringLiteral("Please enter Username.")},
                             {Password(), QStringLiteral("Please enter Password.")},
                             {m_database, QStringLiteral("Please choose Database.")}});
}

void TOracleDBLogonOption::LoadFromCmdParams(const TNameValueList &params) {
    m_username = CmdParam(params, UsernameKey);
    SetPassword(CmdParam(params, PasswordKey));
    // The argument holds what GetServerString wrote: read it back the same way, so that an alias
    // connects through the client and host:port:SID directly.
    ParseServerString(CmdParam(params, DatabaseKey));
    m_mode = CmdParam(params, ModeKey, true);
    const QString useUnicode = CmdParam(params, UnicodeKey, true);
    SetUseUnicode(useUnicode.isEmpty() ? QStringLiteral("False") : useUnicode);
}

QString TOracleDBLogonOption::GetCmdLineText() const {
    return CmdLineText({{UsernameKey, m_username},
                        {PasswordKey, Password()},
                        {DatabaseKey, GetServerString()},
                        {ModeKey, m_mode},
                        {UnicodeKey, UseUnicode()}});
}

QStringList TOracleDBLogonOption::CmdLineKeys() const {
    return {UsernameKey, PasswordKey, DatabaseKey, ModeKey, UnicodeKey};
}

void TOracleDBLogonOption::LoadFromConnection(const TUniConnection &connection) {
    m_username = connection.Username();
    SetPassword(connection.Password());
    ParseServerString(connection.Server());
    const QString connectMode = connection.SpecificOption(ConnectModeOption);
    if (connectMode.compare(u"cmSysDBA", Qt::CaseInsensitive) == 0)
        m_mode = QStringLiteral("sysdba");
    else if (connectMode.compare(u"cmSysOper", Qt::CaseInsensitive) == 0)
        m_mode = QStringLiteral("sysoper");
    else
        m_mode = QStringLiteral("normal");
    SetUseUnicode(connection.SpecificOption(UseUnicodeOption));
}

void TOracleDBLogonOption::ApplyToConnection(TUniConnection &connection) const {
    connection.SetUsername(m_username);
    connection.SetPassword(Password());
    const QString server = m_database.count(u':') < 2 ? GetServerString() : m_database;
    connection.SetServer(server);
    if (server.count(u':') > 1)
        connection.SetSpecificOption(QStringLiteral("Direct"), QStringLiteral("True"));
    connection.SetSpecificOption(UseUnicodeOption, UseUnicode());
    connection.SetSpecificOption(
        QStringLiteral("CharLength"),
        UseUnicode().compare(u"true", Qt::CaseInsensitive) == 0 ? QStringLiteral("0") : QStringLiteral("1"));
    const QString mode = m_mode.toLower();
    connection.SetSpecificOption(ConnectModeOption, mode == u"sysdba"    ? QStringLiteral("cmSysDBA")
                                                    : mode == u"sysoper" ? QStringLiteral("cmSysOper")
                                                                         : QStringLiteral("cmNormal"));
}

QString TOracleDBLogonOption::GetDBType() const {
    return QStringLiteral("Oracle");
}

QString TOracleDBLogonOption::GetServerString() const {
    if (m_protocol == OciConnect)
        return m_database;
    return m_server + u':' + m_port + u':' + m_database;
}

void TOracleDBLogonOption::ParseServerString(const QString &text) {
    m_server.clear();
    m_port.clear();
    m_database.clear();
    if (!text.contains(u':')) {
        m_protocol = OciConnect;
        m_database = text;
        return;
    }
    m_protocol = TcpIpConnect;
    const QStringList parts = text.split(u':');
    m_server = parts.value(0);
    m_port = parts.value(1);
    m_database = parts.value(2);
}

void TOracleDBLogonOption::ReadTexts(const TTextReader &read) {
    m_username = read(QStringLiteral("Username"), QString());
    m_protocol = read(QStringLiteral("Protocol"), QString());
    m_server = read(QStringLiteral("Server"), QString());
    m_port = read(QStringLiteral("Port"), QStringLiteral("1521"));
    m_database = read(QStringLiteral("Database"), QString());
    m_mode = read(QStringLiteral("Mode"), QString());
}

void TOracleDBLogonOption::WriteTexts(const TTextWriter &write) const {
    write(QStringLiteral("Username"), m_username);
    write(QStringLiteral("Protocol"), m_protocol);
    write(QStringLiteral("Server"), m_server);
    write(QStringLiteral("Port"), m_port);
    write(QStringLiteral("Database"), m_database);
    write(QStringLiteral("Mode"), m_mode);
}

} // namespace tessaline
