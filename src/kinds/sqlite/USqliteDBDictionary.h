#pragma once

#include "db/UUniDBDictionary.h"

namespace tessaline {

//! The SQLite dictionary, read from the table-valued pragma functions. Schemas are the attached
//! databases ("main", "temp", ...); an empty schema looks a table up the way an unqualified name
//! does. The only identity column is the rowid alias, a single INTEGER PRIMARY KEY column of a
//! table with rowids.
class TSqliteDBDictionary : public TUniDBDictionary {
public:
    //! Indexes with their columns in index order, the primary key's own index included; indexes
    //! over expressions and partial indexes are left out, since a column list cannot describe them.
    void GetIndexes(const QString &schema, const QString &table, TTableInfo &tableInfo) override;
    QStringList GetSchemas() override;
    //! Empty: names stand without schema.
    QString GetDefaultSchema() override;
    QStringList GetTables(const QString &schema) override;
    QStringList GetViews(const QString &schema) override;
    TNameValueList GetDBFieldTypes(const QString &schema, const QString &table) override;
    //! SQLite keeps no names for its keys: each is named "fk_" and its number in the catalog. A key
    //! declared without the referenced columns references the primary key of its table.
    QList<TForeignKey> GetForeignKeys(const QString &schema, const QString &table) override;

    //! The declared type in lower case without blanks around its sizes: "DECIMAL(10, 2)" gives
    //! "decimal(10,2)"; a column without declared type has an empty type text.
    static QString DeclaredTypeText(const QString &declaredType);

protected:
    //! Columns with primary key and identity.
    void ReadTableColumns(const QString &schema, const QString &table, TTableInfo &tableInfo) override;

private:
    QStringList ObjectNames(const QString &schema, const QString &types);
};

} // namespace tessaline
