#pragma once

#include "db/UDBDictionary.h"

#include <memory>

#include <QString>
#include <QStringList>

namespace tessaline {

class TUniQuery;

//! The dictionary over the access layer: table and view lists from its metadata, and statements of
//! the kinds' own catalogs run as queries. A catalog statement takes every schema or table name as a
//! parameter (":schema_name", ":table_name"), so no name can change what it does. Main thread only.
class TUniDBDictionary : public TDBDictionary {
public:
    QString GetConnectionName() const override;
    QStringList GetTables(const QString &schema) override;
    QStringList GetViews(const QString &schema) override;

    //! A new query on the connection, owned by the caller.
    std::unique_ptr<TUniQuery> NewQuery() const;
    //! The names of the schema's objects of the metadata table type ("TABLE", "VIEW").
    QStringList GetTableNames(const QString &schema, const QString &tableType);
    //! The server's major version where the kind reads it; 0 otherwise.
    virtual int GetServerVersion();
    //! The database names of the server; empty for a kind that does not list them.
    virtual QStringList GetDatabases();

protected:
    //! The rows of a catalog statement with its name parameters bound as text. A statement
    //! without parameters takes an empty list.
    virtual TCatalogRows ReadCatalog(const QString &sql, const TNameValueList &params = TNameValueList());
    //! The first column of every row of a catalog statement.
    QStringList ReadFirstColumn(const QString &sql, const TNameValueList &params = TNameValueList());
    //! column -> column-type text through the kind's column step, for kinds whose column statement
    //! gives both at once.
    TNameValueList ReadFieldTypes(const QString &schema, const QString &table);
    //! ":schema_name" and ":table_name" as ReadCatalog binds them.
    static TNameValueList NameParams(const QString &schema, const QString &table);
};

} // namespace tessaline
