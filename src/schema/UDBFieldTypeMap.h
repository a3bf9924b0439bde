#pragma once

#include "base/UNameValueList.h"
#include "schema/UFieldTypeRules.h"

#include <memory>
#include <optional>

#include <QString>

namespace tessaline {

class TDBHelper;

//! Converts a column-type text of one database kind (as the kind's dictionary renders it:
//! nvarchar(50), decimal(18,2)) into a column-type text of another kind. A source table gives the
//! type name's neutral name, a destination table the destination type of that neutral name; the size
//! suffix is carried over and fitted to the destination's limits. config.ini [TypeMap] lines
//! "sourcekey.typename=type" are consulted before the tables. Main thread only.
class TDBFieldTypeMap {
public:
    TDBFieldTypeMap();
    TDBFieldTypeMap(const TDBFieldTypeMap &) = delete;
    TDBFieldTypeMap &operator=(const TDBFieldTypeMap &) = delete;
    ~TDBFieldTypeMap();

    //! Keeps the kind (any name the class registry's prefix rule accepts) and selects its source
    //! table and rules; a kind without a table leaves the map unset.
    void SetSourceDBType(const QString &kind);
    //! Keeps the kind, selects its destination table and rules and takes the kind's SQL dialect.
    void SetDestDBType(const QString &kind);

    const QString &SourceDBType() const { return m_sourceDBType; }
    const QString &DestDBType() const { return m_destDBType; }
    const TFieldTypeRules &SourceRules() const { return *m_sourceRules; }
    const TFieldTypeRules &DestRules() const { return *m_destRules; }

    //! The destination column type of a source column-type text; empty while either table is unset.
    //! Never fails on an unknown type: it takes the destination's "other" type.
    QString ConvertType(const QString &typeText) const;
    //! The type fitted to the destination kind's limits: a bare character type gets (255), a
    //! character type too long for the kind becomes its large-object type.
    QString AdjustTypeSize(const QString &typeText) const;
    //! column name -> source type becomes column name -> destination type. Between kinds every type
    //! is converted; within one kind the types are kept but for the kind's own fixes.
    TNameValueList MapFieldTypes(const TNameValueList &list) const;
    //! The major version of the destination SQL Server: 12 when the program has no destination side.
    //! Read once per destination; throws Exception when the server's version text has no version.
    int GetDestServerVersion() const;

    //! The lower-cased type name without its size: nvarchar(50) -> nvarchar; a name with "(max)"
    //! keeps it whole (varchar(MAX) -> varchar(max)).
    static QString GetBaseTypeName(const QString &typeText);
    //! The length of a character type with size ("varchar" and a size in parentheses): the number
    //! between the parentheses, 0 for MAX; none for any other type or a size that is no number.
    static std::optional<int> GetVarcharSize(const QString &typeText);
    //! True for a type text that contains "varchar", "(" and ")", whatever stands between them.
    static bool IsVarcharWithSize(const QString &typeText);

private:
    struct TTypeName;

    QString NeutralName(const TTypeName &name, QString &suffix) const;
    std::optional<QString> OverrideType(const TTypeName &name) const;
    QString CompleteType(const QString &destType, bool takesSize, QString suffix) const;

    QString m_sourceDBType;
    QString m_destDBType;
    QString m_sourceKey; // lower-cased class prefix, "mssql"
    QString m_destKey;
    const TKindTypeTables *m_sourceTables = nullptr;
    const TKindTypeTables *m_destTables = nullptr;
    std::unique_ptr<TFieldTypeRules> m_sourceRules;
    std::unique_ptr<TFieldTypeRules> m_destRules;
    std::unique_ptr<TDBHelper> m_destDBHelper;
    mutable std::optional<int> m_destServerVersion;
};

} // namespace tessaline
