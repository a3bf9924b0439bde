#pragma once

#include <memory>

#include <QString>

namespace tessaline {

//! An SSH tunnel: connects to an SSH server, checks its host key against the known-hosts store,
//! authenticates, listens on 127.0.0.1 at a free local port and forwards every connection made
//! there through the server to the destination port on the server's host. The settings,
//! Connect and Disconnect belong to the main thread; while connected, a forwarding thread of the
//! tunnel's own owns the SSH session and its channels and blocks nowhere but in poll, so the caller
//! never waits for traffic, a connection whose reader is slow holds up no other, and Disconnect
//! ends the thread at once.
class TSSHConnection {
public:
    static constexpr int DefaultLocalPort = 4217;
    //! Ports tried from the local port on: the starting port and the 19 that follow.
    static constexpr int LocalPortTries = 20;
    //! Seconds an SSH connect or a channel open may take.
    static constexpr int TimeoutSeconds = 15;

    TSSHConnection();
    TSSHConnection(const TSSHConnection &) = delete;
    TSSHConnection &operator=(const TSSHConnection &) = delete;
    ~TSSHConnection();

    const QString &Host() const { return m_host; }
    void SetHost(const QString &host) { m_host = host; }
    int Port() const { return m_port; }
    void SetPort(int port) { m_port = port; }
    const QString &User() const { return m_user; }
    void SetUser(const QString &user) { m_user = user; }
    //! "Password" authenticates by password; any other kind by public key (the user's agent and
    //! key files, the password then unlocking an encrypted key).
    const QString &AuthenticationKind() const { return m_authenticationKind; }
    void SetAuthenticationKind(const QString &kind) { m_authenticationKind = kind; }
    //! The private key file of a logon by public key; without one the agent and the user's default
    //! keys are tried.
    const QString &KeyFile() const { return m_keyFile; }
    void SetKeyFile(const QString &fileName) { m_keyFile = fileName; }
    const QString &Password() const { return m_password; }
    void SetPassword(const QString &password) { m_password = password; }
    //! Where the search for a free port starts: 4217 at creation, the port found by the last Connect.
    int LocalPort() const { return m_localPort; }
    void SetLocalPort(int port) { m_localPort = port; }
    //! The database port on the SSH server's host, set before Connect.
    int DestinationPort() const { return m_destinationPort; }
    void SetDestinationPort(int port) { m_destinationPort = port; }
    //! Forwarded connections go to the SSH host as the server itself resolves it.
    const QString &DestinationHost() const { return m_host; }

    //! Closes an open tunnel, then connects, checks the host key, authenticates and starts to
    //! forward from the first free local port. Throws Exception with the reason (the SSH layer's
    //! message; "Can not use SSH tunneling: bing listen port error." when no port is free); nothing
    //! stays open after a failure.
    void Connect();
    //! Stops listening, closes the forwarded connections and the session; does nothing when closed.
    void Disconnect();
    //! True while the tunnel listens and its SSH session is up.
    bool IsConnected() const;

    //! The known-hosts store: "ssh_known_hosts" in the folder of config.ini, in OpenSSH's format.
    static QString KnownHostsFileName();

private:
    struct TTunnel;

    QString m_host;
    int m_port = 22;
    QString m_user;
    QString m_authenticationKind = QStringLiteral("Password");
    QString m_keyFile;
    QString m_password;
    int m_localPort = DefaultLocalPort;
    int m_destinationPort = 0;
    std::unique_ptr<TTunnel> m_tunnel;
};

} // namespace tessaline
