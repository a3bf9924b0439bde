/*
 * Fills the base dialect's templates with PostgreSQL's keywords, function names and quoting. Most
 * methods return fixed texts or hand PostgreSQL-specific patterns to base helpers such as
 * GetMergeSQL, AppendLimitClause and FormatDateSelectExpr.
 */
#include "kinds/postgres/UPostgresDBHelper.h"

namespace tessaline {

QString TPostgresDBHelper::QuoteName(const QString &name) const {
    // The same double quote opens and closes a quoted name.
    return QuoteIdentifier(name, QLatin1Char('"'), QLatin1Char('"'));
}

QString TPostgresDBHelper::GetUpsertSQL(const QString &schema, const QString &table,
                                        const QStringList &values, const QStringList &fieldNames,
                                        const QString &keyField) const {
    // Both sides carry an alias of their own, so that no table name can clash with the source's.
    return GetMergeSQL(GetUpsertParts(schema, table, values, fieldNames, keyField), values,
                       QStringLiteral(" AS t USING (SELECT 1) AS s"));
}

QString TPostgresDBHelper::GetCurrentDateKeyword() const {
    return QStringLiteral("current_timestamp");
}

bool TPostgresDBHelper::NeedsStringToDateFunction() const {
    return true;
}

// Date columns get to_date and every time-bearing type gets to_timestamp. Any other field type
// gets an empty string.
QString TPostgresDBHelper::GetStringToDateFunction(TFieldType fieldType) const {
    // to_timestamp also serves time columns: the server casts its result to the column's type.
    switch (fieldType) {
    case ftDate:
        return QStringLiteral("to_date");
    case ftTime:
    case ftDateTime:
    case ftTimeStamp:
    case ftTimeStampOffset:
        return QStringLiteral("to_timestamp");
    default:
        return {};
    }
}

QString TPostgresDBHelper::GetCurrentDateSQL() const {
    return QStringLiteral("select current_timestamp");
}

QString TPostgresDBHelper::LimitRows(const QString &sql, int n) const {
    return AppendLimitClause(sql, n);
}

QString TPostgresDBHelper::GetDateSelectExpr(const QString &name, const QString &format) const {
    // The pattern uses %1 twice, once inside to_char and once as the alias, so the result keeps
    // the column's name. For example, name d with format YYYY gives to_char(d,'YYYY') d.
    return FormatDateSelectExpr(QStringLiteral("to_char(%1,'%2') %1"), name, format);
}

QString TPostgresDBHelper::GetNumberSelectExpr(const QString &name, const QString &format) const {
    // ltrim drops the leading blank that to_char leaves in the sign position of a number.
    return FormatNumberSelectExpr(QStringLiteral("ltrim(to_char(%1,'%2')) %1"), name, format);
}

QString TPostgresDBHelper::GetBlobTypeNames() const {
    return QStringLiteral("BYTEA");
}

QString TPostgresDBHelper::GetClobTypeNames() const {
    return QStringLiteral("TEXT");
}

} // namespace tessaline
