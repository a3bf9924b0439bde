#include "kinds/sqlite/USqliteDBHelper.h"

namespace tessaline {

QString TSqliteDBHelper::QuoteName(const QString &name) const {
    return QuoteIdentifier(name, QLatin1Char('"'), QLatin1Char('"'));
}

QString TSqliteDBHelper::GetUpsertSQL(const QString &schema, const QString &table, const QStringList &values,
                                      const QStringList &fieldNames, const QString &keyField) const {
    return GetUpsertStatements(schema, table, values, fieldNames, keyField).join(QStringLiteral(";\r\n"));
}

QString TSqliteDBHelper::GetCurrentDateKeyword() const {
    return QStringLiteral("current_timestamp");
}

bool TSqliteDBHelper::NeedsStringToDateFunction() const {
    return false;
}

QString TSqliteDBHelper::GetCurrentDateSQL() const {
    return QStringLiteral("select datetime('now')");
}

QString TSqliteDBHelper::LimitRows(const QString &sql, int n) const {
    // Appending keeps the column names; a wrapping select would rename repeated ones ("a:1").
    return AppendLimitClause(sql, n);
}

QString TSqliteDBHelper::GetDateSelectExpr(const QString &name, const QString &format) const {
    return FormatDateSelectExpr(QStringLiteral("strftime('%2',%1) %1"), name, format);
}

QString TSqliteDBHelper::GetNumberSelectExpr(const QString &name, const QString &format) const {
    return FormatNumberSelectExpr(QStringLiteral("printf('%2',%1) %1"), name, format);
}

QString TSqliteDBHelper::GetClobTypeNames() const {
    return QStringLiteral("TEXT");
}

QStringList TSqliteDBHelper::GetUpsertStatements(const QString &schema, const QString &table,
                                                 const QStringList &values, const QStringList &fieldNames,
                                                 const QString &keyField) const {
    const TUpsertParts parts = GetUpsertParts(schema, table, values, fieldNames, keyField);
    QStringList statements;
    // A table of the key column alone has nothing to update.
    const QString assignments = GetAssignments(parts, values, false);
    if (!assignments.isEmpty())
        statements.append(QStringLiteral("update ") + parts.table + QStringLiteral(" set ") + assignments +
                          QStringLiteral(" where ") + parts.keyCondition);
    statements.append(QStringLiteral("insert into ") + parts.table + QStringLiteral(" (") + parts.columns +
                      QStringLiteral(") select ") + parts.values +
                      QStringLiteral(" where not exists (select 1 from ") + parts.table +
                      QStringLiteral(" where ") + parts.keyCondition + QLatin1Char(')'));
    return statements;
}

QString TSqliteDBHelper::GetColumnSelectExpr(const QString &table, const QString &name,
                                             TFieldType fieldType) const {
    // SQLite reads a double-quoted name that is no column as a text, so a column renamed since the
    // session was saved would load its own name into every row; named with its table, it is an error.
    const QString quoted = table + QLatin1Char('.') + QuoteName(name);
    if (fieldType != ftFloat)
        return quoted;
    // The SQLite ODBC driver hands a double over with 15 significant digits, which changes most
    // doubles; SQLite's own 17-digit text reads back as the same double. Values stored as another
    // class (SQLite lets a column hold any) are read as they are.
    return QStringLiteral("case when typeof(%1)='real' then printf('%!.17g',%1) else %1 end as %2")
        .arg(quoted, QuoteName(name));
}

} // namespace tessaline
