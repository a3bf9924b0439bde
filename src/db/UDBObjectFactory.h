#pragma once

#include <memory>

#include <QString>

namespace tessaline {

class TDBDictionary;
class TDBHelper;
class TDBLogon;
class TUniConnection;
class TUniSqlExecutor;

//! One database side's long-lived objects: its logon (with the connection), its dictionary and its
//! SQL executor, all owned. Created from a kind name ("MsSql", "Oracle", "Sqlite", "Postgres").
//! The class-level creators give every other part its per-kind objects.
class TDBObjectFactory {
public:
    explicit TDBObjectFactory(const QString &kind);
    TDBObjectFactory(const TDBObjectFactory &) = delete;
    TDBObjectFactory &operator=(const TDBObjectFactory &) = delete;
    virtual ~TDBObjectFactory();

    virtual QString GetDBType() const { return m_kind; }
    //! The logon's scripts side answers for a side that is written as scripts.
    virtual TDBDictionary *GetDictionary() const;
    virtual TDBLogon *GetLogon() const { return m_logon.get(); }
    //! The same for the statements the side is given to run.
    virtual TUniSqlExecutor *GetSqlExecutor() const;
    //! The logon's connection.
    TUniConnection *GetConnection() const;

    //! A connection of the kind's provider with the logon prompt off.
    static std::unique_ptr<TUniConnection> CreateConnection(const QString &kind);
    //! The kind's dialect; kind may be a kind name or a provider name ("MsSql", "SQL Server").
    static std::unique_ptr<TDBHelper> CreateDBHelper(const QString &kind);
    //! The dictionary of the connection's provider, given the connection (not owned).
    static std::unique_ptr<TDBDictionary> CreateDictionary(TUniConnection *connection);
    static std::unique_ptr<TUniSqlExecutor> CreateSqlExecutor(TUniConnection *connection);
    static std::unique_ptr<TDBLogon> CreateLogon(const QString &kind);

private:
    QString m_kind;
    std::unique_ptr<TDBLogon> m_logon;
    std::unique_ptr<TDBDictionary> m_dictionary;
    std::unique_ptr<TUniSqlExecutor> m_sqlExecutor;
};

//! The server's full version text of a side whose connection is connected; empty otherwise.
QString ConnectedServerVersion(const TDBObjectFactory *factory);

} // namespace tessaline
