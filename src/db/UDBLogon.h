#pragma once

#include <memory>

#include <QString>
#include <QStringList>

namespace tessaline {

class TDBLogonOption;
class TNameValueList;
class TOfflineTarget;
class TSSHConnection;
class TUniConnection;

//! One database side's way in: the connection of a kind, its SSH tunnel and the kind's logon
//! option, all owned, and the logons that need no window (from a command line or an ini section). Lives as
//! long as its side's object factory. Main thread only.
class TDBLogon {
public:
    //! Builds the connection for the kind ("MsSql", "Oracle", "Sqlite", "Postgres" or any name the
    //! kind rules accept) and the kind's logon option. Throws Exception for a kind without provider
    //! or logon option.
    explicit TDBLogon(const QString &kind);
    TDBLogon(const TDBLogon &) = delete;
    TDBLogon &operator=(const TDBLogon &) = delete;
    ~TDBLogon();

    const QString &GetKindName() const { return m_kind; }
    TDBLogonOption *GetLogonOption() const { return m_option.get(); }
    TUniConnection *GetConnection() const { return m_connection.get(); }
    TSSHConnection *GetSSHConnection() const { return m_sshConnection.get(); }

    //! A logon whose option asks for a side written as scripts connects nothing: it makes that side
    //! (Offline), which counts as connected from then on.
    //! Logs on with the option read from the section. Throws Exception "Can not via ini login
    //! database " + database + ". " + the reason; a logon through an SSH tunnel fails the same way
    //! with ". At SSH connect: " before the reason. True when connected.
    bool LogonFromIni(const QString &fileName, const QString &section);
    //! Logs on with the option read from command-line pairs, never through a tunnel. Throws
    //! Exception "Can not via cmd login database " + database + ". " + the reason.
    bool LogonFromCmd(const TNameValueList &params);
    //! The logon of a logon window, with the option as the window set it: connects, through the
    //! tunnel when the option asks for one; then saves the logon under its connection name (the
    //! database's own address, not the tunnel's local end), records it as the last logon of the
    //! side's role (LogonRole) and logs how it was made. Throws Exception with the database's
    //! reason, or "At SSH connect: " and the tunnel's.
    void Logon();
    //! The database names of the server the option points at (through its tunnel when it asks for
    //! one), read with a logon that is closed again and saved nowhere; empty for a kind that does
    //! not list them. Throws Exception as Logon does.
    QStringList ListDatabases();
    //! "Source" when this is the source side's logon of two separate sides, "Dest" when it is the
    //! target's, empty otherwise: the role under which the last logon is remembered.
    QString LogonRole() const;
    //! Makes sure the connection is alive before a run: probes it with the kind's current-date
    //! statement and reconnects when the probe fails, reopening the tunnel of a logon that went
    //! through one; a failed reconnect is shown to the user.
    //! True when connected.
    bool CheckConnection();
    //! Opens the tunnel with its current settings to the connection's port (the server's default
    //! port when it has none) and points the connection at the tunnel's local end: what a logon
    //! through a tunnel does before it connects. Throws Exception with the tunnel's reason.
    void OpenTunnel();
    //! Closes the connection, then the tunnel.
    void Disconnect();
    //! Connected, or written as scripts.
    bool IsConnected() const;
    //! The side written as scripts that the last logon from a command line or an ini section made;
    //! null for a connected side.
    TOfflineTarget *Offline() const { return m_offline.get(); }
    //! Switches the database of a server that serves several through one logon; the kinds here
    //! keep theirs, so it does nothing.
    void SetDatabase(const QString &name);
    //! The option's GetConnectionName for this connection; what the scripts side is when there is one.
    QString GetConnectionName() const;

private:
    //! Connects with the option's settings, starting a new session when one is open; through the
    //! option's SSH tunnel when it asks for one and throughTunnel is set. A failure's message is the
    //! reason after failurePrefix, the database and ". ", or the reason alone without a prefix.
    //! Returns the connection name of the settings, before any tunnel changes the address.
    QString Connect(const QString &failurePrefix, bool throughTunnel);
    //! Points the connection at the open tunnel's local end.
    void PointAtTunnel();
    //! The database the messages name: the connection's database, else its server text.
    QString DatabaseText() const;

    QString m_kind;
    std::unique_ptr<TUniConnection> m_connection;
    std::unique_ptr<TSSHConnection> m_sshConnection;
    std::unique_ptr<TDBLogonOption> m_option;
    //! Makes the side written as scripts when the option asks for it; false when it asks for a
    //! connection.
    bool TakeOffline(const QString &failurePrefix);

    std::unique_ptr<TOfflineTarget> m_offline;
    //! Whether the last logon went through the tunnel, so that a reconnect goes through it again.
    bool m_throughTunnel = false;
};

} // namespace tessaline
