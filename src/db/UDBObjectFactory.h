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
    // The logon, the dictionary and the executor join as the logon layer lands.
    virtual TDBDictionary *GetDictionary() const { return nullptr; }
    virtual TDBLogon *GetLogon() const { return nullptr; }
    virtual TUniSqlExecutor *GetSqlExecutor() const { return nullptr; }
    TUniConnection *GetConnection() const { return nullptr; }

    //! A connection of the kind's provider with the logon prompt off.
    static std::unique_ptr<TUniConnection> CreateConnection(const QString &kind);
    //! The kind's dialect; kind may be a kind name or a provider name ("MsSql", "SQL Server").
    static std::unique_ptr<TDBHelper> CreateDBHelper(const QString &kind);

private:
    QString m_kind;
};

//! The server's full version text of a side whose connection is connected; empty otherwise.
QString ConnectedServerVersion(const TDBObjectFactory *factory);

} // namespace tessaline
