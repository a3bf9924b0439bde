#pragma once

#include "db/UUniDBDictionary.h"

namespace tessaline {

//! The SQL Server dictionary: INFORMATION_SCHEMA and the sys catalog views, with the generic
//! metadata for servers of version 2000, which lack the catalog views.
class TMsSqlDBDictionary : public TUniDBDictionary {
public:
    QStringList GetSchemas() override;
    //! "dbo"
    QString GetDefaultSchema() override;
    TNameValueList GetDBFieldTypes(const QString &schema, const QString &table) override;
    std::unique_ptr<TTableInfo> GetTableInfo(const QString &schema, const QString &table) override;
    //! The number after "Microsoft SQL Server" in the version text (2000); 0 for the servers whose
    //! version text has other words there.
    int GetServerVersion() override;
    QStringList GetDatabases() override;
    //! From sys.foreign_keys and sys.foreign_key_columns, which SQL Server 2000 lacks.
    QList<TForeignKey> GetForeignKeys(const QString &schema, const QString &table) override;

    //! Type texts of GetTableInfo (precision and scale for any type containing "decimal" or
    //! "numeric") and of GetDBFieldTypes (only for those two exactly).
    static const TTypeTextRule &TableInfoTypeRule();
    static const TTypeTextRule &FieldTypesTypeRule();
};

} // namespace tessaline
