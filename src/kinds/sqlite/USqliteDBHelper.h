#pragma once

#include "db/UDBHelper.h"

namespace tessaline {

//! The SQLite dialect: names in double quotes, dates stored as ISO text (no conversion function),
//! row limits with "limit". SQLite has no MERGE and its ON CONFLICT needs a unique index, so the
//! upsert is two statements run in order for every row: an update of the non-key columns of the
//! rows with the key value, then an insert guarded by "where not exists" on the key value.
class TSqliteDBHelper : public TDBHelper {
public:
    QString QuoteName(const QString &name) const override;
    //! "batch_operate": measured the fastest into SQLite (docs/performance.md).
    QString DefaultWriteMode() const override { return QStringLiteral("batch_operate"); }
    //! The two upsert statements joined by ";" and CR LF, ready for a script.
    QString GetUpsertSQL(const QString &schema, const QString &table, const QStringList &values,
                         const QStringList &fieldNames, const QString &keyField) const override;
    QString GetCurrentDateKeyword() const override;
    bool NeedsStringToDateFunction() const override;
    QString GetCurrentDateSQL() const override;
    QString LimitRows(const QString &sql, int n) const override;
    QString GetDateSelectExpr(const QString &name, const QString &format) const override;
    QString GetNumberSelectExpr(const QString &name, const QString &format) const override;
    QString GetColumnSelectExpr(const QString &table, const QString &name,
                                TFieldType fieldType) const override;
    QString GetClobTypeNames() const override;
    QStringList GetUpsertStatements(const QString &schema, const QString &table, const QStringList &values,
                                    const QStringList &fieldNames, const QString &keyField) const override;
};

} // namespace tessaline
