/*
 * Lets edits made to a query result in a grid be written back to the database. ResultTableOf walks
 * the statement's tokens to find its single source table. After Reset, the first CheckColumn call
 * asks the dictionary for that table's columns and primary key (FindKey) and keeps the outcome,
 * either a refusal or the key's result columns. SetValue gathers new values by row and column.
 * ApplyUpdates then builds one UPDATE per row with UpdateSQL, binds the new values and the
 * original key values with BindFieldText, and runs every statement in one transaction.
 */
#include "db/UCachedUpdates.h"

#include "base/UException.h"
#include "db/UDBDictionary.h"
#include "db/UDBHelper.h"
#include "db/UDBObjectFactory.h"
#include "db/access/UUniConnection.h"
#include "db/access/UUniParam.h"
#include "db/access/UUniQuery.h"
#include "log/ULog.h"

#include <QDate>
#include <QObject>
#include <QRegularExpression>
#include <QTime>

namespace tessaline {

namespace {

// Reads the tokens of a statement that matter: words, quoted names and symbols, never blanks or
// comments.
class TTokenReader {
public:
    // The first significant token is read at once, so Token and the tests are valid right after
    // construction.
    TTokenReader(const QString &sql, const TSqlLexerRules &rules) : m_sql(sql), m_lexer(sql, rules) {
        Advance();
    }

    const TSqlToken &Token() const { return m_token; }
    QStringView Text() const { return QStringView(m_sql).mid(m_token.Start, m_token.Size()); }
    bool IsWord(const char *word) const {
        return m_token.Kind == TSqlTokenKind::Word &&
               Text().compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }
    bool IsSymbol(char16_t symbol) const {
        // Only the token's first character is compared.
        return m_token.Kind == TSqlTokenKind::Symbol && m_sql[m_token.Start] == symbol;
    }
    bool IsName() const {
        return m_token.Kind == TSqlTokenKind::Word || m_token.Kind == TSqlTokenKind::QuotedName;
    }
    bool AtEnd() const { return m_token.Kind == TSqlTokenKind::End; }
    //! The name the token stands for: a quoted name without its quotes.
    QString Name() const {
        if (m_token.Kind != TSqlTokenKind::QuotedName)
            return Text().toString();
        // The closing character comes from the token itself, so any quote style works: [a]]b]
        // gives a]b and "a""b" gives a"b.
        const QChar close = m_sql[m_token.End - 1];
        QString name = Text().mid(1, m_token.Size() - 2).toString();
        return name.replace(QString(2, close), QString(close));
    }
    void Advance() {
        // Repeats until it reads a token that is neither blank nor comment; End stops the loop
        // too.
        do
            m_token = m_lexer.Next();
        while (m_token.Kind == TSqlTokenKind::Blank || m_token.Kind == TSqlTokenKind::LineComment ||
               m_token.Kind == TSqlTokenKind::BlockComment);
    }

private:
    // A reference: the statement text must outlive the reader, as it does inside ResultTableOf.
    const QString &m_sql;
    TSqlLexer m_lexer;
    TSqlToken m_token;
};

// Case-insensitive test of the current token against a list of keywords.
bool IsAnyWord(const TTokenReader &reader, std::initializer_list<const char *> words) {
    for (const char *word : words) {
        if (reader.IsWord(word))
            return true;
    }
    return false;
}

// Binary values travel as one character per byte.
QByteArray BytesOf(const QString &value) {
    QByteArray bytes;
    bytes.reserve(value.size());
    // Each UTF-16 code is cast to char, so characters 0 to 255 become the byte of the same value.
    for (const QChar c : value)
        bytes.append(char(c.unicode()));
    return bytes;
}

// "yyyy-mm-dd[ hh:mm:ss[.fraction]][ +hh:mm]"; false for any other text.
bool ParseTimeStamp(const QString &text, TUniTimeStamp &stamp) {
    // Static, so it is compiled once. Date and time may be split by a space or T; seconds and
    // fraction are optional, and an offset needs both hours and minutes.
    static const QRegularExpression pattern(
        QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})(?:[ T](\\d{2}):(\\d{2})(?::(\\d{2})(?:\\.(\\d{1,9}))?)?)?"
                       "(?: ?([+-])(\\d{2}):(\\d{2}))?$"));
    const QRegularExpressionMatch match = pattern.match(text.trimmed());
    if (!match.hasMatch())
        return false;
    stamp = TUniTimeStamp();
    stamp.Year = match.captured(1).toInt();
    stamp.Month = match.captured(2).toInt();
    stamp.Day = match.captured(3).toInt();
    // Groups that did not match give empty text, which toInt turns into 0, so a date alone means
    // midnight.
    stamp.Hour = match.captured(4).toInt();
    stamp.Minute = match.captured(5).toInt();
    stamp.Second = match.captured(6).toInt();
    const QString fraction = match.captured(7);
    if (!fraction.isEmpty())
        stamp.Fraction = (fraction + QString(9 - fraction.size(), u'0')).toInt();
    if (match.hasCaptured(8)) {
        stamp.HasOffset = true;
        // "-05:30" gives (5 * 60 + 30) * -1 = -330 minutes.
        stamp.OffsetMinutes = (match.captured(9).toInt() * 60 + match.captured(10).toInt()) *
                              (match.captured(8) == u"-" ? -1 : 1);
    }
    // The pattern accepts any digits, so the date must be checked to exist: month 13 or day 31 of
    // a 30-day month returns false.
    return QDate(stamp.Year, stamp.Month, stamp.Day).isValid();
}

QString CannotUpdate(const QString &reason) {
    return QObject::tr("The result cannot be updated: ") + reason;
}

} // namespace

TResultTable ResultTableOf(const QString &sql, const TSqlLexerRules &rules) {
    TTokenReader reader(sql, rules);
    // The first significant token must be select; anything else, WITH included, gives no table.
    if (!reader.IsWord("select"))
        return {};
    // The select list: everything up to FROM outside parentheses.
    int depth = 0;
    // Depth keeps a FROM inside parentheses, as in a subquery or extract(year from d), from ending
    // the select list.
    for (reader.Advance(); !reader.AtEnd(); reader.Advance()) {
        if (reader.IsSymbol(u'('))
            ++depth;
        else if (reader.IsSymbol(u')'))
            --depth;
        else if (depth == 0 && reader.IsWord("from"))
            break;
    }
    // Without a top-level FROM there is no table.
    if (reader.AtEnd())
        return {};
    reader.Advance();
    QStringList parts;
    // Collects the dotted parts: "db.s.t" gives three parts, of which only the last two are used.
    while (reader.IsName()) {
        parts.append(reader.Name());
        reader.Advance();
        if (!reader.IsSymbol(u'.'))
            break;
        reader.Advance();
    }
    if (parts.isEmpty())
        return {};
    // An alias may follow; after it only the clauses of one table's rows.
    if (reader.IsWord("as"))
        reader.Advance();
    // A following name that is not a clause keyword is taken as the alias. Without the keyword
    // check, "from t where" would swallow where as the alias.
    if (reader.IsName() &&
        !IsAnyWord(reader, {"where",   "order", "group",     "having", "limit", "offset", "fetch",
                            "for",     "join",  "inner",     "left",   "right", "full",   "cross",
                            "natural", "union", "intersect", "except", "minus", "window"}))
        reader.Advance();
    // Only the end, a semicolon or a clause of one table may follow. A comma (a list of tables), a
    // join word or a parenthesis fails here.
    if (!(reader.AtEnd() || reader.IsSymbol(u';') ||
          IsAnyWord(reader, {"where", "order", "group", "having", "limit", "offset", "fetch", "for"})))
        return {};
    // A set operation later on joins other rows in.
    for (; !reader.AtEnd(); reader.Advance()) {
        if (IsAnyWord(reader, {"union", "intersect", "except", "minus"}))
            return {};
    }
    TResultTable table;
    table.Table = parts.last();
    // The part before the table, when there is one, is the schema.
    if (parts.size() > 1)
        table.Schema = parts.at(parts.size() - 2);
    return table;
}

void BindFieldText(TUniParamValue &param, TFieldType type, const QString &value) {
    // Only a null QString binds NULL here; empty text is handled per type below.
    if (value.isNull()) {
        param.SetNull(type);
        return;
    }
    switch (type) {
    case ftString:
    case ftFixedChar:
    case ftWideString:
    case ftFixedWideChar:
    case ftGuid:
    case ftVariant:
    case ftUnknown:
        // Text types take the value untrimmed, so empty text stays empty rather than NULL.
        param.SetAsWideString(value);
        return;
    case ftMemo:
    case ftWideMemo:
    case ftFmtMemo:
    case ftOraClob:
        param.SetAsMemo(value, type);
        return;
    default:
        break;
    }
    // Every other type reads the trimmed text, so blank text means NULL.
    const QString trimmed = value.trimmed();
    if (trimmed.isEmpty()) {
        param.SetNull(type);
        return;
    }
    bool ok = false;
    switch (type) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftShortint:
    case ftAutoInc:
    case ftLargeint: {
        // Every integer type binds as a 64-bit integer. Text that does not parse drops through to
        // the string binding at the end.
        const qint64 number = trimmed.toLongLong(&ok);
        if (ok) {
            param.SetAsLargeInt(number);
            return;
        }
        break;
    }
    case ftFloat:
    case ftSingle:
    case ftCurrency: {
        const double number = trimmed.toDouble(&ok);
        if (ok) {
            param.SetAsFloat(number);
            return;
        }
        break;
    }
    case ftBCD:
    case ftFMTBcd:
        // Decimals travel as text, so no digits are lost to a double.
        param.SetAsDecimal(trimmed);
        return;
    case ftBoolean:
        // Accepts true or false in any case, or 1 or 0; other text such as "yes" drops through.
        if (trimmed.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || trimmed == u"1") {
            param.SetAsBoolean(true);
            return;
        }
        if (trimmed.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 || trimmed == u"0") {
            param.SetAsBoolean(false);
            return;
        }
        break;
    case ftDate:
    case ftDateTime:
    case ftTimeStamp:
    case ftTimeStampOffset: {
        TUniTimeStamp stamp;
        if (ParseTimeStamp(trimmed, stamp)) {
            // A date column keeps only the date part; a parsed time or offset is dropped.
            if (type == ftDate)
                param.SetAsDate(QDate(stamp.Year, stamp.Month, stamp.Day));
            else
                param.SetAsTimeStamp(stamp, type);
            return;
        }
        break;
    }
    case ftTime: {
        // Takes ISO 8601 times, such as 12:30:15.250.
        const QTime time = QTime::fromString(trimmed, Qt::ISODateWithMs);
        if (time.isValid()) {
            param.SetAsTime(time);
            return;
        }
        break;
    }
    case ftBytes:
    case ftVarBytes:
        // Binary types use the untrimmed value, since leading or trailing spaces are data bytes.
        param.SetAsBytes(BytesOf(value));
        return;
    case ftBlob:
    case ftOraBlob:
    case ftGraphic:
        param.SetAsBlob(BytesOf(value), type);
        return;
    default:
        break;
    }
    // A text of another form goes as it is; the server says whether it reads it.
    param.SetAsWideString(value);
}

TCachedUpdates::TCachedUpdates() = default;

TCachedUpdates::~TCachedUpdates() = default;

// Also clears the stored key lookup, so the next CheckColumn runs FindKey again for the new
// statement.
void TCachedUpdates::Reset(const QString &sql, const QStringList &fieldNames,
                           const QList<TFieldType> &fieldTypes) {
    m_sql = sql;
    m_fieldNames = fieldNames;
    m_fieldTypes = fieldTypes;
    m_updates.clear();
    m_checked = false;
    m_refusal.clear();
    m_dictionary = nullptr;
    m_keyColumns.clear();
    m_tableColumns.clear();
    m_typeTexts.clear();
}

QString TCachedUpdates::FindKey(TDBDictionary &dictionary) {
    // Stored before any check, so that ApplyUpdates can reach the connection later.
    m_dictionary = &dictionary;
    TUniConnection *connection = dictionary.Connection();
    if (!connection)
        return CannotUpdate(QObject::tr("there is no connection."));
    const TResultTable table = ResultTableOf(m_sql, connection->LexerRules());
    if (table.Table.isEmpty())
        return CannotUpdate(QObject::tr("its rows do not come from exactly one table."));
    // The table name as the statement gave it; it is used only in messages.
    m_tableName = table.Schema.isEmpty() ? table.Table : table.Schema + u'.' + table.Table;
    std::unique_ptr<TTableInfo> info;
    try {
        // When the statement names no schema, the dictionary's default schema is asked.
        const QString schema = table.Schema.isEmpty() ? dictionary.GetDefaultSchema() : table.Schema;
        info = dictionary.GetTableInfo(schema, table.Table);
        m_helper = TDBObjectFactory::CreateDBHelper(dictionary.GetProviderName());
        m_qualifiedName = m_helper->QualifiedName(schema, table.Table);
    } catch (const std::exception &e) {
        // Lookup errors become a refusal message instead of leaving the function.
        return CannotUpdate(ExceptionMessage(e));
    }
    // An empty column list is reported as a missing table.
    if (info->FieldNames.isEmpty())
        return CannotUpdate(QObject::tr("table ") + m_tableName + QObject::tr(" was not found."));
    if (info->PrimaryKeys.IsEmpty())
        return CannotUpdate(QObject::tr("table ") + m_tableName + QObject::tr(" has no primary key."));
    for (const QString &key : info->PrimaryKeys.Names()) {
        // The anchored, escaped pattern with CaseInsensitiveOption matches whole names literally,
        // so key "ID" finds result column "id" and regex characters in a name have no special
        // meaning.
        const qsizetype column = m_fieldNames.indexOf(
            QRegularExpression(QLatin1Char('^') + QRegularExpression::escape(key) + QLatin1Char('$'),
                               QRegularExpression::CaseInsensitiveOption));
        if (column < 0)
            return CannotUpdate(QObject::tr("its key column ") + key + QObject::tr(" is not in the result."));
        // Positions follow key order, which the k1, k2 ... parameters of UpdateSQL follow too.
        m_keyColumns.append(int(column));
    }
    // Both lists run parallel to m_fieldNames, one entry per result column. The type text goes to
    // the helper's GetParamExpr.
    for (const QString &name : std::as_const(m_fieldNames)) {
        m_tableColumns.append(info->FieldNames.contains(name, Qt::CaseInsensitive));
        m_typeTexts.append(info->FieldTypes.Values(name));
    }
    return QString();
}

QString TCachedUpdates::CheckColumn(TDBDictionary &dictionary, int column) {
    // The lookup runs once per Reset. Later calls reuse the stored refusal, so a refused result is
    // logged only once.
    if (!m_checked) {
        m_refusal = FindKey(dictionary);
        m_checked = true;
        if (!m_refusal.isEmpty())
            TLog::Global().Debug(QStringLiteral("TCachedUpdates.CheckColumn ") + m_refusal);
    }
    if (!m_refusal.isEmpty())
        return m_refusal;
    // QList::value gives false for a column out of range, so such a column is refused instead of
    // being read past the end.
    if (!m_tableColumns.value(column))
        return CannotUpdate(QObject::tr("column ") + m_fieldNames.value(column) +
                            QObject::tr(" is no column of table ") + m_tableName + u'.');
    return QString();
}

void TCachedUpdates::SetValue(qint64 row, int column, const QString &value) {
    // operator[] creates the row's map on first use; setting the same cell again keeps only the
    // latest value.
    m_updates[row][column] = value;
}

// The pointer refers into m_updates and holds until the edits are cancelled, reset or applied.
const QString *TCachedUpdates::PendingValue(qint64 row, int column) const {
    const auto rowUpdates = m_updates.find(row);
    if (rowUpdates == m_updates.end())
        return nullptr;
    const auto value = rowUpdates->second.find(column);
    return value == rowUpdates->second.end() ? nullptr : &value->second;
}

// Parameters are named by position, not by column. For columns {2, 5} and one key column the text
// is "update T set C2 = p1, C5 = p2 where K = k1", with each parameter in the helper's form for
// that column's type text.
QString TCachedUpdates::UpdateSQL(const QList<int> &columns) const {
    QString sql = QStringLiteral("update ") + m_qualifiedName + QStringLiteral(" set ");
    for (int i = 0; i < columns.size(); ++i) {
        const int column = columns.at(i);
        if (i > 0)
            sql += QStringLiteral(", ");
        sql += m_helper->QuoteName(m_fieldNames.at(column)) + QStringLiteral(" = ") +
               m_helper->GetParamExpr(QStringLiteral("p") + QString::number(i + 1), m_typeTexts.at(column));
    }
    sql += QStringLiteral(" where ");
    for (int i = 0; i < m_keyColumns.size(); ++i) {
        const int column = m_keyColumns.at(i);
        if (i > 0)
            sql += QStringLiteral(" and ");
        // Key values come from the result as it was read, so a row whose key column was edited is
        // still found by its old key.
        sql += m_helper->QuoteName(m_fieldNames.at(column)) + QStringLiteral(" = ") +
               m_helper->GetParamExpr(QStringLiteral("k") + QString::number(i + 1), m_typeTexts.at(column));
    }
    return sql;
}

TCachedUpdates::TUpdates TCachedUpdates::ApplyUpdates(const std::function<QString(qint64, int)> &original) {
    // No edits means no transaction and nothing to hand back.
    if (m_updates.empty())
        return {};
    // Refuses unless a successful CheckColumn has run since the last Reset.
    if (!m_dictionary || !m_refusal.isEmpty() || !m_checked)
        throw Exception(QStringLiteral("TCachedUpdates.ApplyUpdates: the result takes no edits"));
    TUniConnection &connection = *m_dictionary->Connection();
    // A transaction the caller already opened is joined and left open; only a transaction started
    // here is committed or rolled back here.
    const bool ownTransaction = !connection.InTransaction();
    if (ownTransaction)
        connection.StartTransaction();
    try {
        TUniQuery query(&connection);
        // std::map keeps rows and columns in ascending order, so the column list given to
        // UpdateSQL and the binding loop below number p1, p2 ... the same way.
        for (const auto &[row, values] : m_updates) {
            QList<int> columns;
            for (const auto &value : values)
                columns.append(value.first);
            query.SetSQL(UpdateSQL(columns));
            TLog::Global().Debug(QStringLiteral("TCachedUpdates.ApplyUpdates ") + query.SQL());
            int index = 1;
            for (const auto &[column, value] : values)
                BindFieldText(query.ParamByName(QStringLiteral("p") + QString::number(index++)),
                              m_fieldTypes.value(column, ftUnknown), value);
            for (int i = 0; i < m_keyColumns.size(); ++i) {
                const int column = m_keyColumns.at(i);
                BindFieldText(query.ParamByName(QStringLiteral("k") + QString::number(i + 1)),
                              m_fieldTypes.value(column, ftUnknown), original(row, column));
            }
            query.Execute();
            // Any count other than one, whether 0 or 2, aborts the whole batch. The message
            // numbers rows from 1.
            if (query.RowsAffected() != 1)
                throw Exception(QObject::tr("Row %1 was not updated: its key matched %2 rows of table %3.")
                                    .arg(row + 1)
                                    .arg(query.RowsAffected())
                                    .arg(m_tableName));
        }
        if (ownTransaction)
            connection.Commit();
    } catch (...) {
        if (ownTransaction)
            connection.Rollback();
        throw;
    }
    TUpdates applied;
    // swap hands the edits to the caller and leaves m_updates empty without copying them.
    applied.swap(m_updates);
    return applied;
}

} // namespace tessaline
