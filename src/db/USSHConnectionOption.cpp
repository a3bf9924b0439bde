/*
 * Copies a logon's SSH tunnel settings between this option, a TSSHConnection, a registry entry and
 * an ini section, always under the same value names. The password and its save flag go through
 * TStoredPassword, which each path calls last. An empty authentication kind counts as "Password"
 * wherever it is read or applied, so old entries without a kind stay password logons.
 */
#include "db/USSHConnectionOption.h"

#include "base/UMyIniFile.h"
#include "base/URegistry.h"
#include "db/USSHConnection.h"

namespace tessaline {

namespace {

const QString HostName = QStringLiteral("SSHHost");
const QString PortName = QStringLiteral("SSHPort");
const QString UserName = QStringLiteral("SSHUserName");
const QString AuthenticationName = QStringLiteral("SSHAuthentication");
const QString KeyFileName = QStringLiteral("SSHKeyFile");
const QString PasswordKind = QStringLiteral("Password");

// An empty kind counts as "Password"; any other text, such as "PublicKey", is kept as it is.
QString KindOrPassword(const QString &kind) {
    return kind.isEmpty() ? PasswordKind : kind;
}

} // namespace

// The stored password reads and writes its values under these four names in both the registry and
// the ini paths.
TSSHConnectionOption::TSSHConnectionOption()
    : m_password({QStringLiteral("SSHSavePassword"), QStringLiteral("SSHSavePassword"),
                  QStringLiteral("SSHPasswordEncrypted"), QStringLiteral("SSHPassword")}) {}

// Only the SSH settings are taken; the tunnel's local and destination ports stay with the tunnel.
// The kind is copied as it is, without the "Password" default.
void TSSHConnectionOption::LoadFromConnection(const TSSHConnection &connection) {
    m_sshHost = connection.Host();
    m_sshPort = connection.Port();
    m_sshUserName = connection.User();
    m_sshAuthentication = connection.AuthenticationKind();
    m_sshKeyFile = connection.KeyFile();
    m_password.SetPassword(connection.Password());
}

// The kind passes through KindOrPassword, so an option whose kind is empty still reaches the
// tunnel as "Password".
void TSSHConnectionOption::ApplyToConnection(TSSHConnection &connection) const {
    connection.SetHost(m_sshHost);
    connection.SetPort(m_sshPort);
    connection.SetUser(m_sshUserName);
    connection.SetAuthenticationKind(KindOrPassword(m_sshAuthentication));
    connection.SetKeyFile(m_sshKeyFile);
    connection.SetPassword(m_password.Password());
}

void TSSHConnectionOption::LoadFromRegistry(const QString &key) {
    m_sshHost = ReadRegText(key, HostName);
    // A missing port reads as 22.
    m_sshPort = ReadRegInteger(key, PortName, DefaultSSHPort);
    m_sshUserName = ReadRegText(key, UserName);
    m_sshAuthentication = KindOrPassword(ReadRegText(key, AuthenticationName));
    m_sshKeyFile = ReadRegText(key, KeyFileName);
    m_password.LoadFromRegistry(key);
}

void TSSHConnectionOption::SaveToRegistry(const QString &key) const {
    WriteRegString(key, HostName, m_sshHost);
    WriteRegInteger(key, PortName, m_sshPort);
    WriteRegString(key, UserName, m_sshUserName);
    // A password logon deletes the kind and key file values, so a later load falls back to
    // "Password" and no file instead of finding an earlier key file.
    if (KindOrPassword(m_sshAuthentication) != PasswordKind) {
        WriteRegString(key, AuthenticationName, m_sshAuthentication);
        WriteRegString(key, KeyFileName, m_sshKeyFile);
    } else {
        DeleteRegValue(key, AuthenticationName);
        DeleteRegValue(key, KeyFileName);
    }
    m_password.SaveToRegistry(key);
}

void TSSHConnectionOption::LoadFromIni(const TMyIniFile &ini, const QString &section) {
    m_sshHost = ini.ReadString(section, HostName, QString());
    m_sshPort = ini.ReadInteger(section, PortName, DefaultSSHPort);
    m_sshUserName = ini.ReadString(section, UserName, QString());
    m_sshAuthentication = KindOrPassword(ini.ReadString(section, AuthenticationName, QString()));
    m_sshKeyFile = ini.ReadString(section, KeyFileName, QString());
    m_password.LoadFromIni(ini, section);
}

void TSSHConnectionOption::SaveToIni(TMyIniFile &ini, const QString &section) const {
    ini.WriteString(section, HostName, m_sshHost);
    ini.WriteInteger(section, PortName, m_sshPort);
    ini.WriteString(section, UserName, m_sshUserName);
    // This path writes the kind and file only for a key logon and removes nothing, so a section
    // that once held them keeps those values.
    if (KindOrPassword(m_sshAuthentication) != PasswordKind) {
        ini.WriteString(section, AuthenticationName, m_sshAuthentication);
        ini.WriteString(section, KeyFileName, m_sshKeyFile);
    }
    m_password.SaveToIni(ini, section);
}

} // namespace tessaline
