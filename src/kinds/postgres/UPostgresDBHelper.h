#pragma once

#include "db/UDBHelper.h"

namespace tessaline {

//! The PostgreSQL dialect: names in double quotes, upsert as MERGE over a one-row source (it needs
//! no unique index on the key), row limits with "limit", date texts through to_date / to_timestamp
//! with PostgreSQL's own format letters.
class TPostgresDBHelper : public TDBHelper {
public:
    QString QuoteName(const QString &name) const override;
    QString GetUpsertSQL(const QString &schema, const QString &table, const QStringList &values,
                         const QStringList &fieldNames, const QString &keyField) const override;
    QString GetCurrentDateKeyword() const override;
    //! True: a boolean column takes no number.
    bool HasBooleanWords() const override { return true; }
    //! "loader", which loads through COPY: measured the fastest into PostgreSQL (docs/performance.md).
    QString DefaultWriteMode() const override { return QStringLiteral("loader"); }
    bool NeedsStringToDateFunction() const override;
    QString GetStringToDateFunction(TFieldType fieldType) const override;
    QString GetCurrentDateSQL() const override;
    QString LimitRows(const QString &sql, int n) const override;
    QString GetDateSelectExpr(const QString &name, const QString &format) const override;
    QString GetNumberSelectExpr(const QString &name, const QString &format) const override;
    QString GetBlobTypeNames() const override;
    QString GetClobTypeNames() const override;
};

} // namespace tessaline
