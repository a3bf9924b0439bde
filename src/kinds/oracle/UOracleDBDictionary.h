#pragma once

#include "db/UUniDBDictionary.h"

namespace tessaline {

//! The Oracle dictionary: ALL_TAB_COLUMNS, the index views and the constraint views. Schema and
//! table names are taken as typed (no upper-casing); a name in double quotes is looked up without
//! them.
class TOracleDBDictionary : public TUniDBDictionary {
public:
    QStringList GetSchemas() override;
    //! The session's current schema; empty when it cannot be read.
    QString GetDefaultSchema() override;
    //! Column -> DATA_TYPE as stored.
    TNameValueList GetDBFieldTypes(const QString &schema, const QString &table) override;
    std::unique_ptr<TTableInfo> GetTableInfo(const QString &schema, const QString &table) override;
    //! The referential constraints with the columns of the key they reference, position by position.
    QList<TForeignKey> GetForeignKeys(const QString &schema, const QString &table) override;

    //! The name trimmed; a name in double quotes without them, a doubled quote inside standing for
    //! one.
    static QString NormalizeName(const QString &name);
    //! Type texts of GetTableInfo: precision and scale for "number", the character length for any type
    //! containing "char".
    static const TTypeTextRule &TableInfoTypeRule();
};

} // namespace tessaline
