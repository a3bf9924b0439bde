#pragma once

#include "db/UUniDBDictionary.h"

namespace tessaline {

//! The PostgreSQL dictionary, read from information_schema and pg_catalog. An empty schema stands for
//! the session's current schema. Type texts are the standard type names with their sizes
//! ("character varying(50)", "numeric(10,2)", "numeric(,)" without precision); identity columns and
//! serial columns (a default from a sequence) are the identity columns.
class TPostgresDBDictionary : public TUniDBDictionary {
public:
    //! Indexes with their key columns in index order, the primary key's index included, which also
    //! fills PrimaryKeys; indexes over expressions and partial indexes are left out, since a column
    //! list cannot describe them.
    void GetIndexes(const QString &schema, const QString &table, TTableInfo &tableInfo) override;
    //! The schemas other than the server's own (pg_catalog, information_schema, ...).
    QStringList GetSchemas() override;
    //! The session's current schema.
    QString GetDefaultSchema() override;
    //! Tables, partitioned ones included.
    QStringList GetTables(const QString &schema) override;
    //! Views and materialised views.
    QStringList GetViews(const QString &schema) override;
    TNameValueList GetDBFieldTypes(const QString &schema, const QString &table) override;
    QStringList GetDatabases() override;
    QList<TForeignKey> GetForeignKeys(const QString &schema, const QString &table) override;

    static const TTypeTextRule &TypeRule();

protected:
    //! Columns with identity.
    void ReadTableColumns(const QString &schema, const QString &table, TTableInfo &tableInfo) override;

private:
    QStringList ObjectNames(const QString &schema, const QString &kinds);
};

} // namespace tessaline
