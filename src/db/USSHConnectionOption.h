#pragma once

#include "db/ULogonStorage.h"

#include <QString>

namespace tessaline {

class TMyIniFile;
class TSSHConnection;

//! The settings of a logon's SSH tunnel: host, port, user, and a password or a private key file
//! (whose passphrase the password then is). Each database logon
//! option owns one and stores it next to its own values when the logon goes through a tunnel.
class TSSHConnectionOption {
public:
    static constexpr int DefaultSSHPort = 22;

    TSSHConnectionOption();

    const QString &SSHHost() const { return m_sshHost; }
    void SetSSHHost(const QString &host) { m_sshHost = host; }
    int SSHPort() const { return m_sshPort; }
    void SetSSHPort(int port) { m_sshPort = port; }
    const QString &SSHUserName() const { return m_sshUserName; }
    void SetSSHUserName(const QString &userName) { m_sshUserName = userName; }
    bool SSHSavePassword() const { return m_password.SavePassword(); }
    void SetSSHSavePassword(bool savePassword) { m_password.SetSavePassword(savePassword); }
    const QString &SSHPassword() const { return m_password.Password(); }
    void SetSSHPassword(const QString &password) { m_password.SetPassword(password); }
    //! "Password", or "PublicKey" for a logon with the key file (or, without one, the user's
    //! agent and default keys), as TSSHConnection takes it.
    const QString &SSHAuthentication() const { return m_sshAuthentication; }
    void SetSSHAuthentication(const QString &kind) { m_sshAuthentication = kind; }
    const QString &SSHKeyFile() const { return m_sshKeyFile; }
    void SetSSHKeyFile(const QString &fileName) { m_sshKeyFile = fileName; }
    //! Whether the password text read last was in the stored form.
    bool SSHPasswordEncrypted() const { return m_password.PasswordEncrypted(); }

    //! Host, port, user, password and how it authenticates, from the tunnel.
    void LoadFromConnection(const TSSHConnection &connection);
    //! Host, port, user, password and how it authenticates, into the tunnel.
    void ApplyToConnection(TSSHConnection &connection) const;
    //! The values of a logon's registry entry (the entry key is given). "SSHAuthentication" and
    //! "SSHKeyFile" are written only for a logon by key, so that password logons keep the values
    //! they always had; missing, they read as "Password" and no file.
    void LoadFromRegistry(const QString &key);
    void SaveToRegistry(const QString &key) const;
    void LoadFromIni(const TMyIniFile &ini, const QString &section);
    void SaveToIni(TMyIniFile &ini, const QString &section) const;

private:
    QString m_sshHost;
    int m_sshPort = DefaultSSHPort;
    QString m_sshUserName;
    QString m_sshAuthentication = QStringLiteral("Password");
    QString m_sshKeyFile;
    TStoredPassword m_password;
};

} // namespace tessaline
