#pragma once

#include <QString>

namespace tessaline {

class TDBDictionary;
class TDBLogon;
class TUniConnection;
class TUniSqlExecutor;

//! One database side's long-lived objects: its logon (with the connection), its dictionary and its
//! SQL executor, all owned. Created from a kind name ("MsSql", "Oracle", "Sqlite", "Postgres").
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

private:
    QString m_kind;
};

} // namespace tessaline
