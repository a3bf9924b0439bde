/*
 * Produces SQL Server statement text for the shared database code: bracket quoting, an if-exists
 * upsert, convert() around parameters, and a row limit made by putting "top n" after the first
 * select word.
 */
#include "kinds/mssql/UMsSqlDBHelper.h"

#include <QRegularExpression>

namespace tessaline {

QString TMsSqlDBHelper::QuoteName(const QString &name) const {
    return QuoteIdentifier(name, QLatin1Char('['), QLatin1Char(']'));
}

QString TMsSqlDBHelper::GetUpsertSQL(const QString &schema, const QString &table, const QStringList &values,
                                     const QStringList &fieldNames, const QString &keyField) const {
    const TUpsertParts parts = GetUpsertParts(schema, table, values, fieldNames, keyField);
    const QString lineBreak = QStringLiteral("\r\n");
    const QString tab = QStringLiteral("\t");
    // Example: table T, key condition K, columns C and values V give "if not exists (select 1 from
    // T where K)", a tab-indented "insert into T (C) values (V)", then "else" and a tab-indented
    // "update T set ... where K", with lines joined by CR LF.
    return QStringLiteral("if not exists (select 1 from ") + parts.table + QStringLiteral(" where ") +
           parts.keyCondition + QLatin1Char(')') + lineBreak + tab + QStringLiteral("insert into ") +
           parts.table + QStringLiteral(" (") + parts.columns + QStringLiteral(") values (") + parts.values +
           QLatin1Char(')') + lineBreak + QStringLiteral("else") + lineBreak + tab +
           QStringLiteral("update ") + parts.table + QStringLiteral(" set ") +
           GetAssignments(parts, values, true) + QStringLiteral(" where ") + parts.keyCondition;
}

QString TMsSqlDBHelper::GetParamExpr(const QString &paramName, const QString &typeName) const {
    // Example: parameter p with type int gives "convert(int,:p)".
    return QStringLiteral("convert(") + typeName + QStringLiteral(",:") + paramName + QLatin1Char(')');
}

QString TMsSqlDBHelper::GetLobParamExpr(const QString &paramName, const QString &typeName) const {
    // LOB parameters are converted the same way as the others.
    return GetParamExpr(paramName, typeName);
}

bool TMsSqlDBHelper::NeedsStringToDateFunction() const {
    return false;
}

QString TMsSqlDBHelper::GetCurrentDateSQL() const {
    return QStringLiteral("select getdate()");
}

QString TMsSqlDBHelper::LimitRows(const QString &sql, int n) const {
    const QString select = QStringLiteral("select");
    // The program writes its own statements with a lower-case "select"; other text is matched in
    // any letter case. Only the whole word counts, not a name such as "selections".
    static const QRegularExpression Word(QStringLiteral(R"(\bselect\b)"));
    static const QRegularExpression AnyCaseWord(Word.pattern(), QRegularExpression::CaseInsensitiveOption);
    QRegularExpressionMatch word = Word.match(sql);
    if (!word.hasMatch())
        word = AnyCaseWord.match(sql);
    if (!word.hasMatch())
        return sql;
    const qsizetype at = word.capturedStart();
    const QString rest = sql.mid(at + select.size());
    // "top" must follow "distinct" or "all", and a statement with its own "top" is limited from
    // outside.
    static const QRegularExpression Head(QStringLiteral(R"(^(\s+(?:distinct|all)(?=\s))?(\s+top\b)?)"),
                                         QRegularExpression::CaseInsensitiveOption);
    // Example with n = 10: "select distinct a from t" gives "select distinct top 10 a from t", and
    // "select top 5 * from t" gives "select top 10 * from (select top 5 * from t) as limited";
    // text without the word select comes back unchanged.
    const QRegularExpressionMatch head = Head.match(rest);
    const QString count = QString::number(n);
    if (head.capturedLength(2) > 0)
        return QStringLiteral("select top ") + count + QStringLiteral(" * from (") + sql +
               QStringLiteral(") as limited");
    const qsizetype quantifierEnd = head.capturedLength(1);
    // quantifierEnd is the length of the distinct/all group, or 0 without one, so "top" goes right
    // after that word or right after select.
    return select + rest.left(quantifierEnd) + QStringLiteral(" top ") + count + rest.mid(quantifierEnd);
}

QString TMsSqlDBHelper::GetBlobTypeNames() const {
    return QStringLiteral("IMAGE, VARBINARY(MAX)");
}

QString TMsSqlDBHelper::GetClobTypeNames() const {
    return QStringLiteral("[N]TEXT, [N]VARCHAR(MAX)");
}

} // namespace tessaline
