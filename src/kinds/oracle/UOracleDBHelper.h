#pragma once

#include "db/UDBHelper.h"

namespace tessaline {

//! The Oracle dialect: names in double quotes, upsert as MERGE over dual, row limits with ROWNUM,
//! date texts through to_date / to_timestamp / to_timestamp_tz.
class TOracleDBHelper : public TDBHelper {
public:
    QString QuoteName(const QString &name) const override;
    QString GetUpsertSQL(const QString &schema, const QString &table, const QStringList &values,
                         const QStringList &fieldNames, const QString &keyField) const override;
    QString GetCurrentDateKeyword() const override;
    //! False: a VALUES list holds one row.
    bool HasMultiRowValues() const override { return false; }
    bool NeedsStringToDateFunction() const override;
    QString GetStringToDateFunction(TFieldType fieldType) const override;
    QString GetCurrentDateSQL() const override;
    QString LimitRows(const QString &sql, int n) const override;
    QString GetDateSelectExpr(const QString &name, const QString &format) const override;
    QString GetNumberSelectExpr(const QString &name, const QString &format) const override;
    //! True when the bulk loader is installed and the connection does not connect directly.
    bool CanUseLoader(const TUniConnection *connection) const override;
    bool CanUseRecordCount(const TUniConnection *connection, const QString &sql) const override;
};

} // namespace tessaline
