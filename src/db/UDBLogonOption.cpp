/*
 * Base logon option of a database kind. It stores UseSSH, UseUnicode as text and the SSH option,
 * and moves them between the registry, an ini section, command-line pairs and a live connection.
 * Each Read/Write method first calls its TLogonOption counterpart and then handles these fields.
 * The SSH settings are read or written only when UseSSH is set. The kind's own texts go through
 * ReadTexts or WriteTexts with a reader or writer lambda. Hooks such as InitConnection, AfterLogon
 * and CreateOfflineTarget do nothing in the base, so an unchanged kind always connects normally.
 */
#include "db/UDBLogonOption.h"

#include "base/UMyIniFile.h"
#include "base/UNameValueList.h"
#include "base/URegistry.h"
#include "base/UStrUtils.h"
#include "db/UDBKindNames.h"
#include "db/UOfflineTarget.h"
#include "db/USSHConnection.h"
#include "db/access/UUniConnection.h"

namespace tessaline {

namespace {

// Value names shared by the registry and ini forms, so both read what the other writes.
const QString UseUnicodeName = QStringLiteral("UseUnicode");
const QString UseSSHName = QStringLiteral("UseSSH");

// UseUnicode is kept as text, so the Boolean forms store these words.
QString BoolText(bool value) {
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace

QString TDBLogonOption::GetRegistryKey() const {
    return MakerRegKey + GetRegistryTypeName() + QStringLiteral("List");
}

QString TDBLogonOption::GetKindName() const {
    return GetDBType();
}

QString TDBLogonOption::GetLogText() const {
    // m_useUnicode goes in as it is stored, "True", "False" or "0".
    return QStringLiteral("DBType: %1, UseSSH: %2, UseUnicode: %3")
        .arg(GetDBType(), BoolToCompositeText(m_useSSH), m_useUnicode);
}

// Each present part adds its separator: ("sa", "db", 1433, "sales") gives "sa@db:1433:sales". An
// empty user or server, or a port of 0 or less, is left out. With an empty database the name ends
// in ':', which goes to DropTrailingChar.
QString TDBLogonOption::ConnectionName(const QString &username, const QString &server, int port,
                                       const QString &database) {
    QString name;
    if (!username.isEmpty())
        name += username + u'@';
    if (!server.isEmpty())
        name += server + u':';
    if (port > 0)
        name += QString::number(port) + u':';
    name += database;
    return DropTrailingChar(name, u':');
}

void TDBLogonOption::LoadFrom(const TUniConnection &connection, const TSSHConnection &sshConnection) {
    m_useSSH = sshConnection.IsConnected();
    m_sshOption.LoadFromConnection(sshConnection);
    // Without a tunnel, the connection already holds the real address.
    if (!m_useSSH) {
        LoadFromConnection(connection);
        return;
    }
    // The connection points at the tunnel's local port, which changes from logon to logon; saved
    // that way, the next logon would forward to it instead of to the database.
    TUniConnection farEnd;
    farEnd.SetProviderName(connection.ProviderName());
    // The tunnel's destination host and port take the place of the local end, in the same
    // server-text form that ServerAt builds.
    farEnd.SetServer(
        ServerAt(connection.Server(), sshConnection.DestinationHost(), sshConnection.DestinationPort()));
    farEnd.SetPort(sshConnection.DestinationPort());
    farEnd.SetDatabase(connection.Database());
    farEnd.SetUsername(connection.Username());
    farEnd.SetPassword(connection.Password());
    // Only these specific options are copied, and an empty value is skipped, so it does not
    // override the option's own default.
    for (const QString &name :
         {QStringLiteral("Authentication"), QStringLiteral("Direct"), QStringLiteral("UseUnicode"),
          QStringLiteral("CharLength"), QStringLiteral("ConnectMode"), QStringLiteral("FetchAll")}) {
        const QString value = connection.SpecificOption(name);
        if (!value.isEmpty())
            farEnd.SetSpecificOption(name, value);
    }
    LoadFromConnection(farEnd);
}

void TDBLogonOption::ApplyTo(TUniConnection &connection, TSSHConnection &sshConnection) const {
    // The SSH option is applied before the connection's settings.
    m_sshOption.ApplyToConnection(sshConnection);
    ApplyToConnection(connection);
}

QString TDBLogonOption::ServerAt(const QString &server, const QString &host, int port) {
    QStringList parts = server.split(u':');
    // A text such as "db:1521" or "db" has no third part and becomes the host alone, dropping any
    // port written in it.
    if (parts.size() < 3)
        return host;
    parts[0] = host;
    parts[1] = QString::number(port);
    return parts.join(u':');
}

int TDBLogonOption::PortOfServerText(const QString &server) {
    const QStringList parts = server.split(u':');
    // Example: "db:1521:ORCL" gives 1521; "db:1521" and a non-numeric second part give 0.
    return parts.size() < 3 ? 0 : parts.at(1).trimmed().toInt();
}

void TDBLogonOption::InitConnection(TUniConnection &) {}

void TDBLogonOption::AfterLogon(TUniConnection &) {}

std::unique_ptr<TOfflineTarget> TDBLogonOption::CreateOfflineTarget(TUniConnection &) const {
    return nullptr;
}

bool TDBLogonOption::AsksForOfflineTarget(const TNameValueList &) const {
    return false;
}

QString TDBLogonOption::GetConnectionName(const TUniConnection &connection) const {
    return ConnectionName(connection.Username(), connection.Server(), connection.Port(),
                          connection.Database());
}

void TDBLogonOption::ReadRegistry(const QString &key) {
    TLogonOption::ReadRegistry(key);
    // A missing value becomes "0" rather than "False", so the text shows it was never saved.
    m_useUnicode = RegValueExists(key, UseUnicodeName) ? BoolText(ReadRegBool(key, UseUnicodeName))
                                                       : QStringLiteral("0");
    m_useSSH = ReadRegBool(key, UseSSHName);
    if (m_useSSH)
        m_sshOption.LoadFromRegistry(key);
    // The registry has no default of its own, so the reader lambda ignores the second argument.
    ReadTexts([&key](const QString &name, const QString &) { return ReadRegText(key, name); });
}

void TDBLogonOption::WriteRegistry(const QString &key) const {
    TLogonOption::WriteRegistry(key);
    WriteRegBool(key, UseUnicodeName, TextToBool(m_useUnicode, false));
    WriteRegBool(key, UseSSHName, m_useSSH);
    if (m_useSSH)
        m_sshOption.SaveToRegistry(key);
    WriteTexts([&key](const QString &name, const QString &value) { WriteRegString(key, name, value); });
}

void TDBLogonOption::ReadIni(const TMyIniFile &ini, const QString &section) {
    TLogonOption::ReadIni(ini, section);
    // A missing ini value reads as false and is stored as "False".
    m_useUnicode = BoolText(ini.ReadBool(section, UseUnicodeName, false));
    m_useSSH = ini.ReadBool(section, UseSSHName, false);
    if (m_useSSH)
        m_sshOption.LoadFromIni(ini, section);
    ReadTexts([&ini, &section](const QString &name, const QString &iniDefault) {
        return ini.ReadString(section, name, iniDefault);
    });
}

void TDBLogonOption::WriteIni(TMyIniFile &ini, const QString &section) const {
    TLogonOption::WriteIni(ini, section);
    ini.WriteBool(section, UseUnicodeName, TextToBool(m_useUnicode, false));
    ini.WriteBool(section, UseSSHName, m_useSSH);
    // The command line learns a side's kind from it; the option itself never reads it back.
    ini.WriteString(section, QStringLiteral("DBType"), GetDBType());
    if (m_useSSH)
        m_sshOption.SaveToIni(ini, section);
    WriteTexts([&ini, &section](const QString &name, const QString &value) {
        ini.WriteString(section, name, value);
    });
}

QString TDBLogonOption::CmdParam(const TNameValueList &params, const QString &name, bool lowerCase) {
    // Example: for "mssql_server" the full key is tried first and then "server". Only a value
    // found under the full key is lowercased.
    const QString value = TrimBlanks(params.Values(name));
    if (!value.isEmpty())
        return lowerCase ? value.toLower() : value;
    return TrimBlanks(params.Values(ShortCmdKey(name)));
}

QString TDBLogonOption::ShortCmdKey(const QString &key) {
    // Everything after the first '_': "mssql_server" gives "server", "a_b_c" gives "b_c", and a
    // key without '_' gives an empty text.
    return key.section(u'_', 1);
}

QStringList TDBLogonOption::AllKindsCmdLineKeys() {
    QStringList keys;
    // Creates a throwaway option of each registered kind just to read its keys, listing each full
    // key with its short form.
    for (const QString &kind : RegisteredKinds())
        for (const QString &key : CreateKindObject<TDBLogonOption>(kind, LogonOptionRole)->CmdLineKeys())
            keys << key << ShortCmdKey(key);
    // Kinds share short keys such as a server key; duplicates are removed, keeping the first.
    keys.removeDuplicates();
    return keys;
}

void TDBLogonOption::ApplyServerSettings(TUniConnection &connection, const QString &server,
                                         const QString &port, int defaultPort, const QString &database,
                                         const QString &username, const QString &password) {
    bool isNumber = false;
    // The text is trimmed before it is parsed: " 5433 " gives 5433, while an empty or non-numeric
    // text gives defaultPort.
    const int portNumber = TrimBlanks(port).toInt(&isNumber);
    connection.SetServer(server);
    connection.SetPort(isNumber ? portNumber : defaultPort);
    connection.SetDatabase(database);
    connection.SetUsername(username);
    connection.SetPassword(password);
}

QString TDBLogonOption::PortText(const TUniConnection &connection, int defaultPort) {
    // A port of 0 is shown as the default port.
    return QString::number(connection.Port() == 0 ? defaultPort : connection.Port());
}

QString TDBLogonOption::CmdLineText(std::initializer_list<std::pair<QString, QString>> keysAndValues) {
    QString text;
    for (const auto &[key, value] : keysAndValues)
        text += u' ' + key + QStringLiteral("=\"") + value + u'"';
    return text;
}

} // namespace tessaline
