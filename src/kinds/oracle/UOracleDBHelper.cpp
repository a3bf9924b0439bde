/*
 * Supplies the Oracle SQL text the generic helper asks for: quoted names, a MERGE upsert, date
 * conversion function names, the current date, row limits and formatted select expressions. It
 * also decides whether the bulk loader or a record count may be used. No method keeps or shares
 * state; each returns text or a flag built from its arguments.
 */
#include "kinds/oracle/UOracleDBHelper.h"

#include "db/access/UUniConnection.h"
#include "kinds/oracle/UOracleClient.h"

#include <QRegularExpression>

namespace tessaline {

QString TOracleDBHelper::QuoteName(const QString &name) const {
    return QuoteIdentifier(name, QLatin1Char('"'), QLatin1Char('"'));
}

QString TOracleDBHelper::GetUpsertSQL(const QString &schema, const QString &table, const QStringList &values,
                                      const QStringList &fieldNames, const QString &keyField) const {
    // MERGE needs a source, and the one-row table dual gives it one when the values are literals.
    return GetMergeSQL(GetUpsertParts(schema, table, values, fieldNames, keyField), values,
                       QStringLiteral(" USING dual"));
}

QString TOracleDBHelper::GetCurrentDateKeyword() const {
    return QStringLiteral("sysdate");
}

bool TOracleDBHelper::NeedsStringToDateFunction() const {
    return true;
}

// Date, time and datetime all map to to_date, because an Oracle DATE also holds a time. Types with
// no conversion return an empty string.
QString TOracleDBHelper::GetStringToDateFunction(TFieldType fieldType) const {
    switch (fieldType) {
    case ftDate:
    case ftTime:
    case ftDateTime:
        return QStringLiteral("to_date");
    case ftTimeStamp:
        return QStringLiteral("to_timestamp");
    case ftTimeStampOffset:
        return QStringLiteral("to_timestamp_tz");
    default:
        return {};
    }
}

QString TOracleDBHelper::GetCurrentDateSQL() const {
    return QStringLiteral("select sysdate from dual");
}

// With n = 10, "select a from t" becomes "select a from t where ROWNUM <= 10". "select a from t
// order by a" becomes "select * from (select a from t order by a) where ROWNUM <= 10", so the rows
// are numbered after sorting.
QString TOracleDBHelper::LimitRows(const QString &sql, int n) const {
    const QString statement = TrimStatementEnd(sql);
    const QString condition = QStringLiteral(" ROWNUM <= ") + QString::number(n);
    // A condition can only be appended to a statement that has no "where" yet and no clause that has
    // to follow the where clause; any other statement is limited from outside.
    static const QRegularExpression LaterClause(
        QStringLiteral(R"(\b((group|order|connect)\s+by|start\s+with|having|union|intersect|minus|model)"
                       R"(|fetch|offset|for\s+update)\b)"),
        QRegularExpression::CaseInsensitiveOption);
    if (!statement.contains(QStringLiteral("where"), Qt::CaseInsensitive) &&
        !LaterClause.match(statement).hasMatch())
        return statement + QStringLiteral(" where") + condition;
    return QStringLiteral("select * from (") + statement + QStringLiteral(") where") + condition;
}

QString TOracleDBHelper::GetDateSelectExpr(const QString &name, const QString &format) const {
    // %1 appears twice, so the expression is aliased with the column's own name, as in
    // to_char(d,'YYYY') d.
    return FormatDateSelectExpr(QStringLiteral("to_char(%1,'%2') %1"), name, format);
}

QString TOracleDBHelper::GetNumberSelectExpr(const QString &name, const QString &format) const {
    // ltrim removes the leading blank that to_char keeps for a sign.
    return FormatNumberSelectExpr(QStringLiteral("ltrim(to_char(%1,'%2')) %1"), name, format);
}

// A null connection gives false. Direct must read "false" in any case, so an unset Direct option
// also gives false.
bool TOracleDBHelper::CanUseLoader(const TUniConnection *connection) const {
    return connection && IsLoaderInstalled() &&
           connection->SpecificOption(QStringLiteral("Direct")).toLower() == QStringLiteral("false");
}

// The connection plays no part. Any statement containing " pivot" or " unpivot", in any case, gets
// no record count.
bool TOracleDBHelper::CanUseRecordCount(const TUniConnection *connection, const QString &sql) const {
    return !sql.contains(QStringLiteral(" pivot"), Qt::CaseInsensitive) &&
           !sql.contains(QStringLiteral(" unpivot"), Qt::CaseInsensitive);
}

} // namespace tessaline
