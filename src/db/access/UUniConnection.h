#pragma once

#include "db/access/USqlLexer.h"

#include <memory>

#include <QHash>
#include <QList>
#include <QString>

namespace tessaline {

class TUniDataSet;
class TUniProvider;

//! What the connected driver can do, asked once at connect.
struct TDriverCapabilities {
    //! SQLGetData on bound columns, within a block of rows, on any column, in any order.
    bool GetDataBound = false;
    bool GetDataBlock = false;
    bool GetDataAnyColumn = false;
    bool GetDataAnyOrder = false;
    //! Whether catalog functions take a catalog name.
    bool Catalogs = false;
    //! The character that escapes "_" and "%" in catalog name patterns; empty when none.
    QString SearchPatternEscape;
};

//! A connection to one database through the provider of its provider name ("SQL Server",
//! "Oracle", "SQLite", "PostgreSQL") and that provider's ODBC driver. Statements run in auto-commit
//! mode until StartTransaction; Commit and Rollback end the transaction. The queries, scripts and
//! metadata objects that use a connection must not outlive it. Main thread only.
class TUniConnection {
public:
    TUniConnection();
    TUniConnection(const TUniConnection &) = delete;
    TUniConnection &operator=(const TUniConnection &) = delete;
    ~TUniConnection();

    const QString &ProviderName() const { return m_providerName; }
    void SetProviderName(const QString &name);
    const QString &Server() const { return m_server; }
    void SetServer(const QString &server) { m_server = server; }
    int Port() const { return m_port; }
    void SetPort(int port) { m_port = port; }
    const QString &Database() const { return m_database; }
    void SetDatabase(const QString &database) { m_database = database; }
    const QString &Username() const { return m_username; }
    void SetUsername(const QString &username) { m_username = username; }
    const QString &Password() const { return m_password; }
    void SetPassword(const QString &password) { m_password = password; }
    //! No logon dialog ever appears; kept because the system switches it off.
    bool LoginPrompt() const { return m_loginPrompt; }
    void SetLoginPrompt(bool loginPrompt) { m_loginPrompt = loginPrompt; }

    //! Provider-specific options by name ("Authentication", "Direct", "UseUnicode", "CharLength",
    //! "ConnectMode", "FetchAll", ...); names compare without regard to case. Empty when not set.
    QString SpecificOption(const QString &name) const;
    void SetSpecificOption(const QString &name, const QString &value);
    //! True when the option's text is "true" in any case or a nonzero integer.
    bool SpecificOptionIsTrue(const QString &name) const;

    //! The ODBC driver to use; empty (the default) takes config.ini [Drivers] or the provider's
    //! default driver.
    const QString &DriverName() const { return m_driverName; }
    void SetDriverName(const QString &driverName) { m_driverName = driverName; }

    //! The ODBC driver the connection uses since its last Connect.
    const QString &ConnectedDriver() const { return m_connectedDriver; }

    //! The provider of the provider name. Throws Exception for an unknown name.
    const TUniProvider &Provider() const;
    //! How the provider's server reads SQL text; the standard's rules while the provider name is
    //! empty or unknown, so that setting a statement's text never fails (running it does).
    TSqlLexerRules LexerRules() const;

    //! Connects with the current settings; does nothing when connected. Throws Exception with the
    //! driver's message (never the password).
    void Connect();
    //! Closes every open result of the connection's queries, rolls back an open transaction and
    //! disconnects. Does nothing when not connected.
    void Disconnect();
    bool Connected() const;
    //! Whether the server or the network ended a connection that was made: whatever it had not
    //! committed is gone, and no statement on it can succeed. Asked after a failure: the driver's
    //! word, after one light statement where it has not noticed yet.
    bool IsLost();

    //! Switches to manual commit until Commit or Rollback. Throws Exception when a transaction is
    //! already active.
    void StartTransaction();
    //! Commit and Rollback end the transaction and return to auto-commit; outside a transaction
    //! they do nothing.
    void Commit();
    void Rollback();
    bool InTransaction() const { return m_inTransaction; }

    //! The server's full version text ("Microsoft SQL Server 2019 (RTM) - 15.0.2000.5 ...",
    //! "PostgreSQL 15.4 on x86_64-pc-linux-gnu, ...").
    QString ServerVersionFull();

    //! Runs one statement directly (no parameters) and returns the rows it affected (0 when the
    //! server does not say); a result it returns is discarded.
    qint64 ExecSQL(const QString &sql);

    //! The connect string that Connect uses, with the password masked.
    QString ConnectStringForLog() const;

    // The access layer's own use.
    //! The ODBC connection handle; null when not connected.
    void *OdbcHandle() const;
    const TDriverCapabilities &Capabilities() const { return m_capabilities; }
    //! Every data set on this connection registers itself, so that Disconnect can close it and a
    //! server with one active result per connection gets its open result read before the next
    //! statement runs (BeforeStatement).
    void RegisterDataSet(TUniDataSet *dataSet);
    void UnregisterDataSet(TUniDataSet *dataSet);
    void BeforeStatement(const TUniDataSet *running);

private:
    QString ResolveDriver() const;
    //! The driver's flag of a dead connection.
    bool DriverSaysDead() const;
    void SetAutoCommit(bool on);
    void EndTransaction(bool commit);

    QString m_providerName;
    QString m_server;
    int m_port = 0;
    QString m_database;
    QString m_username;
    QString m_password;
    bool m_loginPrompt = false;
    QString m_driverName;
    QString m_connectedDriver;
    // lower-cased name -> (name as given, value)
    QHash<QString, std::pair<QString, QString>> m_options;

    mutable std::unique_ptr<TUniProvider> m_provider;
    struct THandle;
    std::unique_ptr<THandle> m_handle;
    TDriverCapabilities m_capabilities;
    bool m_inTransaction = false;
    QList<TUniDataSet *> m_dataSets;
};

} // namespace tessaline
