/*
 * Holds the generic dialect of TDBHelper and the text builders the dialects share. By default
 * identifiers go out unquoted, parameters are written ":name", quotes inside strings are doubled,
 * and there is no date keyword and no row limit. Upserts are built in two steps. GetUpsertParts
 * checks the column and value lists and quotes the pieces once. GetAssignments and GetMergeSQL
 * then assemble a MERGE statement from those parts. QuoteIdentifier and AppendLimitClause leave an
 * already quoted name, or a statement that already has a row window, as it is.
 */
#include "db/UDBHelper.h"

#include <QRegularExpression>

namespace tessaline {

namespace {

// Separates the clauses of the MERGE text built by GetMergeSQL.
const QString LineBreak = QStringLiteral("\r\n");

// One or more quoted identifiers joined by ".": each opens with open, has close doubled inside and
// ends at a single close.
bool IsQuotedChain(const QString &text, QChar open, QChar close) {
    const qsizetype size = text.size();
    qsizetype i = 0;
    for (;;) {
        if (i >= size || text[i] != open)
            return false;
        ++i;
        // A doubled close is stepped over as a pair and stays inside the identifier. The loop
        // stops at a close that stands alone. With "[" and "]", the text "[a]]b].[c]" runs through
        // both identifiers and returns true.
        while (i < size && (text[i] != close || (i + 1 < size && text[i + 1] == close)))
            i += text[i] == close ? 2 : 1;
        if (i >= size)
            return false;
        // Past the closing character, the end of the text means the whole chain matched. Otherwise
        // only "." and another quoted part may follow.
        if (++i == size)
            return true;
        if (text[i] != QLatin1Char('.'))
            return false;
        ++i;
    }
}

} // namespace

QString TDBHelper::QuoteName(const QString &name) const {
    // The generic dialect quotes nothing, so QualifiedName, QuoteNameList and the select
    // expressions pass names exactly as given.
    return name;
}

QString TDBHelper::EscapeString(const QString &text) const {
    QString escaped = text;
    // Doubling keeps the text a single SQL literal: it's becomes it''s.
    return escaped.replace(QLatin1Char('\''), QStringLiteral("''"));
}

bool TDBHelper::SupportsTransactions() const {
    return true;
}

int TDBHelper::GetCommitInterval() const {
    return 1000;
}

QString TDBHelper::GetParamExpr(const QString &paramName, const QString &typeName) const {
    // Always ":" plus the name; typeName plays no part here.
    return QLatin1Char(':') + paramName;
}

QString TDBHelper::GetLobParamExpr(const QString &paramName, const QString &typeName) const {
    return QLatin1Char(':') + paramName;
}

QString TDBHelper::GetCurrentDateKeyword() const {
    return {};
}

QString TDBHelper::GetStringToDateFunction(TFieldType fieldType) const {
    // A dialect that reports it needs a conversion function but supplies none fails here.
    // Returning empty text instead would produce broken SQL.
    if (NeedsStringToDateFunction())
        throw Exception(QStringLiteral("Class: ") + ClassName() +
                        QStringLiteral(" Should implement GetStringToDateFunction"));
    return {};
}

QString TDBHelper::GetCurrentDateSQL() const {
    return {};
}

QString TDBHelper::LimitRows(const QString &sql, int n) const {
    return sql;
}

QString TDBHelper::GetDateSelectExpr(const QString &name, const QString &format) const {
    return QuoteName(name);
}

QString TDBHelper::GetNumberSelectExpr(const QString &name, const QString &format) const {
    return QuoteName(name);
}

QString TDBHelper::GetBlobTypeNames() const {
    return QStringLiteral("BLOB");
}

QString TDBHelper::GetClobTypeNames() const {
    return QStringLiteral("CLOB");
}

bool TDBHelper::CanUseLoader(const TUniConnection *connection) const {
    return false;
}

bool TDBHelper::CanUseRecordCount(const TUniConnection *connection, const QString &sql) const {
    return true;
}

void TDBHelper::AdjustFieldTypes(TNameValueList &list) const {}

QStringList TDBHelper::GetUpsertStatements(const QString &schema, const QString &table,
                                           const QStringList &values, const QStringList &fieldNames,
                                           const QString &keyField) const {
    // The generic upsert is the single statement from GetUpsertSQL.
    return {GetUpsertSQL(schema, table, values, fieldNames, keyField)};
}

QString TDBHelper::QualifiedName(const QString &schema, const QString &table) const {
    // A catalogue's name may begin or end with blanks of its own: neither part is trimmed, a blank
    // schema only stands for none.
    const QString quotedTable = QuoteName(table);
    // With table "T", schema "  " gives "T" and schema "dbo" gives "dbo.T", each part passed
    // through QuoteName.
    return schema.trimmed().isEmpty() ? quotedTable : QuoteName(schema) + QLatin1Char('.') + quotedTable;
}

QString TDBHelper::QuoteNameList(const QStringList &list) const {
    QStringList quoted;
    quoted.reserve(list.size());
    for (const QString &name : list)
        quoted.append(QuoteName(name));
    return quoted.join(QLatin1Char(','));
}

TDBHelper::TUpsertParts TDBHelper::GetUpsertParts(const QString &schema, const QString &table,
                                                  const QStringList &values, const QStringList &fieldNames,
                                                  const QString &keyField) const {
    const QString where = ClassName() + QStringLiteral(".GetUpsertSQL: ");
    // Surplus values are cut off further down. Fewer values than columns would index past the end
    // of the list.
    if (values.size() < fieldNames.size())
        throw Exception(where + QString::number(fieldNames.size()) + QStringLiteral(" columns but only ") +
                        QString::number(values.size()) + QStringLiteral(" value texts"));
    TUpsertParts parts;
    parts.table = QualifiedName(schema, table);
    parts.names.reserve(fieldNames.size());
    for (qsizetype i = 0; i < fieldNames.size(); ++i) {
        parts.names.append(QuoteName(fieldNames[i]));
        // The key is matched without regard to case. When names repeat, the first match is used.
        if (parts.keyIndex < 0 && fieldNames[i].compare(keyField, Qt::CaseInsensitive) == 0)
            parts.keyIndex = i;
    }
    // Without the key among the columns there is no value to find the row by.
    if (parts.keyIndex < 0)
        throw Exception(where + QStringLiteral("the key column \"") + keyField +
                        QStringLiteral("\" is not among the columns"));
    // Value texts are pasted in as they stand, so they must already be SQL literals or parameter
    // expressions.
    parts.keyCondition = parts.names[parts.keyIndex] + QLatin1Char('=') + values[parts.keyIndex];
    parts.columns = parts.names.join(QLatin1Char(','));
    // mid drops any value texts beyond the column count.
    parts.values = values.mid(0, fieldNames.size()).join(QLatin1Char(','));
    return parts;
}

QString TDBHelper::GetAssignments(const TUpsertParts &parts, const QStringList &values, bool withKey) {
    QString assignments;
    for (qsizetype i = 0; i < parts.names.size(); ++i) {
        // Leaving the key out produces the SET list of an update that keeps the row's key.
        if (i == parts.keyIndex && !withKey)
            continue;
        // Commas go only between entries, so a skipped key leaves no stray comma.
        if (!assignments.isEmpty())
            assignments += QLatin1Char(',');
        assignments += parts.names[i] + QLatin1Char('=') + values[i];
    }
    return assignments;
}

QString TDBHelper::GetMergeSQL(const TUpsertParts &parts, const QStringList &values,
                               const QString &usingClause) {
    // The usingClause follows the table name directly and must bring its own leading space.
    QString sql = QStringLiteral("MERGE INTO ") + parts.table + usingClause + QStringLiteral(" ON (") +
                  parts.keyCondition + QLatin1Char(')') + LineBreak;
    // A table of the key column alone has nothing to update, and an empty SET list is no SQL.
    const QString assignments = GetAssignments(parts, values, false);
    if (!assignments.isEmpty())
        sql += QStringLiteral("WHEN MATCHED THEN UPDATE SET ") + assignments + LineBreak;
    return sql + QStringLiteral("WHEN NOT MATCHED THEN INSERT (") + parts.columns + QLatin1Char(')') +
           LineBreak + QStringLiteral("VALUES (") + parts.values + QLatin1Char(')');
}

QString TDBHelper::QuoteIdentifier(const QString &name, QChar open, QChar close) {
    // An already quoted chain is returned unchanged, so quoting twice does no harm. "a]b" becomes
    // "[a]]b]", while the unquoted "dbo.T" becomes the single identifier "[dbo.T]".
    if (IsQuotedChain(name, open, close))
        return name;
    QString quoted = name;
    quoted.replace(close, QString(2, close));
    return open + quoted + close;
}

QString TDBHelper::FormatDateSelectExpr(const QString &pattern, const QString &name,
                                        const QString &format) const {
    // An empty format or "default" in any case selects the bare column.
    if (format.isEmpty() || format.compare(QStringLiteral("default"), Qt::CaseInsensitive) == 0)
        return QuoteName(name);
    // A real date format goes through the same substitution as numbers: %1 is the quoted name and
    // %2 the escaped format.
    return FormatNumberSelectExpr(pattern, name, format);
}

QString TDBHelper::FormatNumberSelectExpr(const QString &pattern, const QString &name,
                                          const QString &format) const {
    if (format.isEmpty())
        return QuoteName(name);
    // The format is user text inside a literal: escaped so that it stays one literal.
    return pattern.arg(QuoteName(name), EscapeString(format));
}

QString TDBHelper::AppendLimitClause(const QString &sql, int n) {
    // A statement that already has a row window or a locking clause takes no second "limit".
    static const QRegularExpression RowWindow(
        QStringLiteral(R"(\b(limit|offset|fetch)\b|\bfor\s+(update|share)\b)"),
        QRegularExpression::CaseInsensitiveOption);
    const QString statement = TrimStatementEnd(sql);
    if (RowWindow.match(statement).hasMatch())
        return QStringLiteral("select * from (") + statement + QStringLiteral(") as limited limit ") +
               QString::number(n);
    return statement + QStringLiteral(" limit ") + QString::number(n);
}

QString TDBHelper::TrimStatementEnd(const QString &sql) {
    qsizetype end = sql.size();
    // Trailing blanks and semicolons are stripped so that " limit n" never lands after a ";". For
    // example, "select 1; " becomes "select 1".
    while (end > 0 && (sql[end - 1].isSpace() || sql[end - 1] == QLatin1Char(';')))
        --end;
    return sql.left(end);
}

QString TDBHelper::GetColumnSelectExpr(const QString &, const QString &name, TFieldType) const {
    // The first argument and the field type are ignored here; only the quoted name is returned.
    return QuoteName(name);
}

} // namespace tessaline
