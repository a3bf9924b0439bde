#pragma once

#include "db/UDBHelper.h"

namespace tessaline {

//! The SQL Server dialect: names in brackets, upsert as "if not exists ... insert ... else update",
//! row limits with "top", parameters converted to the column's type.
class TMsSqlDBHelper : public TDBHelper {
public:
    QString QuoteName(const QString &name) const override;
    QString GetUpsertSQL(const QString &schema, const QString &table, const QStringList &values,
                         const QStringList &fieldNames, const QString &keyField) const override;
    QString GetParamExpr(const QString &paramName, const QString &typeName) const override;
    QString GetLobParamExpr(const QString &paramName, const QString &typeName) const override;
    bool NeedsStringToDateFunction() const override;
    QString GetCurrentDateSQL() const override;
    QString LimitRows(const QString &sql, int n) const override;
    QString GetBlobTypeNames() const override;
    QString GetClobTypeNames() const override;
};

} // namespace tessaline
