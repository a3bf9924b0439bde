#pragma once

#include "db/ULogonStorage.h"

#include <QString>

namespace tessaline {

class TMyIniFile;
class TSSHConnection;

//! The settings of a logon's SSH tunnel: host, port, user and password. Each database logon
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
    //! Whether the password text read last was in the stored form.
    bool SSHPasswordEncrypted() const { return m_password.PasswordEncrypted(); }

    //! Host, port, user and password from the tunnel.
    void LoadFromConnection(const TSSHConnection &connection);
    //! Host, port, user and password into the tunnel.
    void ApplyToConnection(TSSHConnection &connection) const;
    //! The values of a logon's registry entry (the entry key is given).
    void LoadFromRegistry(const QString &key);
    void SaveToRegistry(const QString &key) const;
    void LoadFromIni(const TMyIniFile &ini, const QString &section);
    void SaveToIni(TMyIniFile &ini, const QString &section) const;

private:
    QString m_sshHost;
    int m_sshPort = DefaultSSHPort;
    QString m_sshUserName;
    TStoredPassword m_password;
};

} // namespace tessaline
