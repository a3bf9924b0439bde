#pragma once

#include "db/ULogonOption.h"
#include "db/USSHConnectionOption.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>

#include <QString>
#include <QStringList>

namespace tessaline {

class TNameValueList;
class TOfflineTarget;
class TSSHConnection;
class TUniConnection;

//! The logon option of a database kind: the base values every kind stores ("UseUnicode", "UseSSH"
//! and, for a tunnel, the SSH settings) around the kind's own texts. Created by kind through the
//! class registry (role "DBLogonOption"). Main thread only.
class TDBLogonOption : public TLogonOption {
public:
    //! A Boolean held as text: "True"/"False" after a load, "0" after a registry load that finds no
    //! value, the lower-cased argument after a command-line load. Only Oracle applies it.
    const QString &UseUnicode() const { return m_useUnicode; }
    void SetUseUnicode(const QString &useUnicode) { m_useUnicode = useUnicode; }
    //! Whether the logon goes through an SSH tunnel.
    bool UseSSH() const { return m_useSSH; }
    void SetUseSSH(bool useSSH) { m_useSSH = useSSH; }
    TSSHConnectionOption &SSHOption() { return m_sshOption; }
    const TSSHConnectionOption &SSHOption() const { return m_sshOption; }

    //! "Software\Corvane\" + GetRegistryTypeName + "List".
    QString GetRegistryKey() const override;
    //! The type name, GetDBType.
    QString GetKindName() const override;
    //! "DBType: <type>, UseSSH: <-1|0>, UseUnicode: <text>".
    QString GetLogText() const override;

    //! Takes the settings of a connection (the option then describes it).
    virtual void LoadFromConnection(const TUniConnection &connection) = 0;
    //! Puts the settings into a connection before it connects.
    virtual void ApplyToConnection(TUniConnection &connection) const = 0;
    //! The command-line keys the kind reads ("pg_server", ...); each has its short form too.
    virtual QStringList CmdLineKeys() const = 0;
    //! The short form of a command-line key: the text after its kind's "prefix_" ("server").
    static QString ShortCmdKey(const QString &key);
    //! The command-line keys of every registered kind, with their short forms, without repeats.
    static QStringList AllKindsCmdLineKeys();

    //! The provider name of the kind: "SQL Server", "Oracle", "SQLite", "PostgreSQL".
    virtual QString GetDBType() const = 0;
    //! The type name in the registry key of the kind's saved logons: GetDBType, unless the kind
    //! keeps them under a name of its own.
    virtual QString GetRegistryTypeName() const { return GetDBType(); }
    //! Takes the settings of a connection and of its tunnel; UseSSH tells whether the tunnel is open.
    //! Through an open tunnel the option keeps the far end (the SSH host and the database port),
    //! not the local end the connection uses.
    virtual void LoadFrom(const TUniConnection &connection, const TSSHConnection &sshConnection);
    //! Puts the settings into the tunnel, then into the connection.
    virtual void ApplyTo(TUniConnection &connection, TSSHConnection &sshConnection) const;
    //! Called once when the logon has built its connection; nothing to do for the kinds here.
    virtual void InitConnection(TUniConnection &connection);
    //! Called after each logon from a command line or an ini section; nothing to do here either.
    virtual void AfterLogon(TUniConnection &connection);
    //! The side written as scripts that the settings ask for in place of a connection, given the
    //! logon's connection (not owned, never connected) for its dialect; null here and whenever the
    //! settings ask for a connection. Throws Exception when the settings cannot be used.
    virtual std::unique_ptr<TOfflineTarget> CreateOfflineTarget(TUniConnection &connection) const;
    //! Whether command-line pairs ask for such a side, so that it is set up from them even when the
    //! rest of the logon comes from a session file.
    virtual bool AsksForOfflineTarget(const TNameValueList &params) const;
    //! Whether the logon as set sends a password, so that one has to be asked for.
    virtual bool UsesPassword() const { return true; }
    //! ConnectionName of the connection's user, server, port and database: the entry name under
    //! which a logon form saves the logon, and the label of sources and destinations.
    virtual QString GetConnectionName(const TUniConnection &connection) const;

    //! The text that names a connection: user + "@", server + ":", port + ":" (when above 0) and the
    //! database, each only when present, without a trailing ":".
    static QString ConnectionName(const QString &username, const QString &server, int port,
                                  const QString &database);

    //! The server text that reaches host at port: the host, or for a "host:port:database" text that
    //! text with its host and port replaced.
    static QString ServerAt(const QString &server, const QString &host, int port);
    //! The port of a "host:port:database" server text; 0 for any other text.
    static int PortOfServerText(const QString &server);

protected:
    //! Gives the text stored under the name, or iniDefault when an ini section lacks it.
    using TTextReader = std::function<QString(const QString &name, const QString &iniDefault)>;
    using TTextWriter = std::function<void(const QString &name, const QString &value)>;

    //! The kind's own texts, read and written in the order the kind stores them.
    virtual void ReadTexts(const TTextReader &read) = 0;
    virtual void WriteTexts(const TTextWriter &write) const = 0;

    void ReadRegistry(const QString &key) override;
    void WriteRegistry(const QString &key) const override;
    void ReadIni(const TMyIniFile &ini, const QString &section) override;
    void WriteIni(TMyIniFile &ini, const QString &section) const override;

    //! The trimmed value of the command-line key, lower-cased when asked; when it is empty, the
    //! trimmed value of the short key (ShortCmdKey) as it stands.
    static QString CmdParam(const TNameValueList &params, const QString &name, bool lowerCase = false);
    //! Server, port (defaultPort when the text is no number), database, user and password of a
    //! server that is reached by host and port.
    static void ApplyServerSettings(TUniConnection &connection, const QString &server, const QString &port,
                                    int defaultPort, const QString &database, const QString &username,
                                    const QString &password);
    //! The connection's port as text; defaultPort when it has none.
    static QString PortText(const TUniConnection &connection, int defaultPort);
    //! " key=\"value\"" for every pair, in order.
    static QString CmdLineText(std::initializer_list<std::pair<QString, QString>> keysAndValues);

private:
    QString m_useUnicode;
    bool m_useSSH = false;
    TSSHConnectionOption m_sshOption;
};

} // namespace tessaline
