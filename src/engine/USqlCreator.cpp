/*
 * Builds the SQL statements that load rows into a table (insert, update, upsert, truncate, delete)
 * and turns single row values into SQL literals for them. TSqlTableStruct holds the column names,
 * types, formats and null texts, and a TDBHelper chosen by the struct's database kind supplies
 * quoting, escaping and parameter expressions. SetTableStruct must come first; Prepare (run by
 * GetDmlSql and GetInsertSqlWithParams) then derives parameter names, column kinds and value
 * expressions. GetLiteral, SplitTemplate, RenderTemplate and FillLiteral depend on that prepared
 * state. The struct is held by pointer, and ParseDate writes the date formats it detects back into
 * it.
 */
#include "engine/USqlCreator.h"

#include "base/UException.h"
#include "db/UDBHelper.h"
#include "db/UDBKindNames.h"
#include "engine/UConvertUtils.h"
#include "engine/UTableStruct.h"
#include "log/ULog.h"

#include <algorithm>

namespace tessaline {

namespace {

// Identifier characters are any Unicode letter or digit plus "_", so a match followed by an
// accented letter still counts as glued.
bool IsIdentChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_';
}

// Position of ":" + param in expression where no longer parameter name continues it; -1 when absent.
qsizetype FindPlaceholder(const QString &expression, const QString &placeholder) {
    qsizetype from = 0;
    while (true) {
        const qsizetype at = expression.indexOf(placeholder, from);
        if (at < 0)
            return -1;
        const qsizetype end = at + placeholder.size();
        // Reaching the end of the expression also ends the name. For example, ":p_a_0" inside
        // ":p_a_01" is skipped, and the search resumes one character further on.
        if (end >= expression.size() || !IsIdentChar(expression.at(end)))
            return at;
        from = at + 1;
    }
}

// Whether pattern stands at pos in text as a whole token: not glued to identifier characters.
bool MatchesAt(const QString &text, qsizetype pos, const QString &pattern) {
    // An empty pattern never matches. A tail shorter than the pattern compares unequal, so a match
    // cannot run past the end of the text.
    if (pattern.isEmpty() || QStringView(text).mid(pos, pattern.size()) != pattern)
        return false;
    // The boundary test applies only on a side where the pattern itself has an identifier
    // character. ":p_x_0" may follow any character, but "f(...)" is refused after "x".
    if (IsIdentChar(pattern.front()) && pos > 0 && IsIdentChar(text.at(pos - 1)))
        return false;
    const qsizetype end = pos + pattern.size();
    return !(IsIdentChar(pattern.back()) && end < text.size() && IsIdentChar(text.at(end)));
}

// Every "'&" pair becomes "&"; for example, "a'&b" gives "a&b".
QString RemoveAmpersandQuotes(const QString &value) {
    QString result = value;
    return result.replace(QLatin1String("'&"), QLatin1String("&"));
}

// Each CR and each LF becomes one blank, so "a\r\nb" becomes "a  b" with two blanks.
QString LineBreaksToBlanks(QString value) {
    value.replace(u'\r', u' ');
    value.replace(u'\n', u' ');
    return value;
}

// Written unquoted as SQL NULL. GetLiteral also compares values against it, so the exact text
// "null" is read as NULL as well.
const QString NullLiteral = QStringLiteral("null");

} // namespace

// An empty sample leaves the earlier DateFormats and NumericColumns untouched. The column count is
// taken from the first row only.
void TSqlTableStruct::ReadSourceSampleForToFile(const TSampleRows &rows) {
    if (rows.isEmpty())
        return;
    DateFormats.Clear();
    NumericColumns.clear();
    const qsizetype count = rows.first().size();
    for (int i = 0; i < FieldNames.size(); ++i) {
        const QString &name = FieldNames.at(i);
        // The same as i >= count: the struct names more columns than the first sample row has.
        if (i > count - 1) {
            throw Exception(QStringLiteral("TTableStruct.ReadSourceSampleForToFile, FieldName: ") + name +
                            QStringLiteral(" FieldIndex: ") + QString::number(i) + QStringLiteral(" > ") +
                            QStringLiteral(" Source Column Count: ") + QString::number(count) +
                            QStringLiteral(" - 1"));
        }
        if (DateParser) {
            const QString layout = DateParser->DetectFormatFromSamples(rows, i);
            const QString upper = layout.toUpper();
            // These layouts are not accepted as dates, so such columns fall through to the numeric
            // test below.
            if (upper != QLatin1String("CANNOT DETECT") && !upper.contains(QLatin1String("EXCEL")) &&
                layout != QLatin1String("yyyymm") && layout != QLatin1String("yymmdd")) {
                DateFormats.Add(name, DateParser->ToDBFormat(layout));
                // A date column is never also tested for being numeric.
                continue;
            }
        }
        // Blank and "N/A" values are skipped. A column is numeric only if it has a value and every
        // value is a plain number; for example, "12", "", "7" is numeric, and an all-blank column
        // is not.
        bool any = false;
        bool allNumbers = true;
        for (const QStringList &row : rows) {
            // Rows shorter than the first one count as blank in this column.
            const QString value = i < row.size() ? row.at(i).trimmed() : QString();
            if (value.isEmpty() || value.toUpper() == QLatin1String("N/A"))
                continue;
            any = true;
            if (!IsPlainNumber(value)) {
                allNumbers = false;
                break;
            }
        }
        if (any && allNumbers)
            NumericColumns.append(name);
    }
}

// Resets the target and copies the source's settings. DateParser points into the source, so the
// source must stay alive while the target is used.
void FillSqlTableStruct(TSqlTableStruct &target, const TTableStruct &source) {
    target = TSqlTableStruct();
    target.DBType = source.DBType();
    target.SchemaName = source.SchemaName();
    target.TableName = source.TableName();
    target.FieldNames = source.FieldNames();
    target.FieldDBTypes = source.FieldDBTypes();
    target.DateFormats = source.DateFormats();
    target.NullTexts = source.NullTexts();
    target.NumericColumns = source.NumericColumns();
    target.LoadType = source.LoadType();
    target.UpdateKey = source.UpdateKey().trimmed();
    target.DateParser = &source.DateParser();
    // A name in both lists gets the same type twice, which is harmless. Unknown types are skipped
    // so they set nothing.
    for (const QStringList *names : {&source.AllFieldNames(), &source.FieldNames()}) {
        for (const QString &name : *names) {
            const TFieldType type = source.FieldType(name);
            if (type != ftUnknown)
                target.SetFieldType(name, type);
        }
    }
}

TSqlCreator::TSqlCreator() = default;
TSqlCreator::~TSqlCreator() = default;

// Only the pointer is kept, so the struct must outlive this creator. The helper is created anew
// for the struct's DBType.
void TSqlCreator::SetTableStruct(TSqlTableStruct *tableStruct) {
    m_tableStruct = tableStruct;
    m_dbHelper = CreateKindObject<TDBHelper>(tableStruct->DBType, QStringLiteral("DBHelper"));
}

const TSqlTableStruct &TSqlCreator::Struct() const {
    // Every public path runs through this check, so nothing is built before SetTableStruct has
    // succeeded.
    if (!m_tableStruct || !m_dbHelper)
        throw Exception(QStringLiteral("TSqlCreator: no table structure set"));
    return *m_tableStruct;
}

// The order matters: BuildValueExpressions needs the parameter names and the m_kinds filled by
// ClassifyColumns. Resetting m_numberFormats makes each column detect its number format again from
// its next value.
void TSqlCreator::Prepare() {
    const TSqlTableStruct &s = Struct();
    if (s.DateParser)
        s.DateParser->ClearCaches();
    m_paramNames = BuildParamNames(s.FieldNames);
    ClassifyColumns();
    m_numberFormats.assign(s.FieldNames.size(), nfUndefined);
    m_booleanWords = m_dbHelper->HasBooleanWords();
    BuildValueExpressions();
}

// Parameter names are unique case-insensitively and at most 30 characters long. For example,
// "Order Date/x" becomes "p_Order_Date_0".
QStringList TSqlCreator::BuildParamNames(const QStringList &fieldNames) {
    QStringList names;
    names.reserve(fieldNames.size());
    for (const QString &fieldName : fieldNames) {
        QString name = fieldName;
        name.remove(u'\n');
        name.remove(u'\r');
        const qsizetype slash = name.indexOf(u'/');
        if (slash >= 0)
            name.truncate(slash);
        // The statement's parameter scanner reads a name of letters, digits and "_" only: any other
        // character (";", ",", "=", a tab, ...) would end the name and leave the rest in the statement.
        for (QChar &c : name) {
            if (!c.isLetterOrNumber() && c != u'_')
                c = u'_';
        }
        // The prefixed name is cut to 28 characters before "_0" is added.
        name = (QStringLiteral("p_") + name).left(28) + QStringLiteral("_0");
        // A short name gets "_001" appended on collision; for example, a second "Order Date" gives
        // "p_Order_Date_0_001". A 30-character name is cut to 26 characters plus "_001", and a
        // later collision with "_001" at position 26 counts up to "_002".
        while (names.contains(name, Qt::CaseInsensitive)) {
            int counter = 1;
            if (name.size() > 26 && name.at(26) == u'_') {
                bool ok = false;
                const int n = name.mid(27).toInt(&ok);
                if (ok)
                    counter = n + 1;
            }
            name = name.left(26) + u'_' + QStringLiteral("%1").arg(counter, 3, 10, QLatin1Char('0'));
        }
        names.append(name);
    }
    return names;
}

// Fills the per-column lists and the vectors indexed like FieldNames that GetLiteral and
// BuildValueExpressions read.
void TSqlCreator::ClassifyColumns() {
    const TSqlTableStruct &s = Struct();
    m_dateColumns.clear();
    m_numericColumns.clear();
    m_lobColumns.clear();
    m_hasBinaryLob = false;
    // Without field types, date columns come from the detected formats. Numeric columns come from
    // SetNumericTypes if it named any, otherwise from the sampled NumericColumns.
    if (!s.HasFieldTypes()) {
        m_dateColumns = s.DateFormats.Names();
        m_numericColumns = m_numericColumnsFromTypes.isEmpty() ? s.NumericColumns : m_numericColumnsFromTypes;
    } else {
        for (const QString &name : s.FieldNames) {
            const TFieldType type = s.FieldType(name);
            if (IsDateTimeType(type)) {
                m_dateColumns.append(name);
            } else if (IsNumericType(type)) {
                m_numericColumns.append(name);
            } else if (IsLobType(type)) {
                m_lobColumns.append(name);
                m_hasBinaryLob = m_hasBinaryLob || IsBinaryLobType(type);
            }
        }
    }
    m_kinds.clear();
    m_nullTexts.clear();
    m_dateFormats.clear();
    m_numberRules.clear();
    for (const QString &name : s.FieldNames) {
        // Without field types, the number rule's type is looked up by the lower-cased name in the
        // types given to SetNumericTypes.
        const TFieldType type = s.HasFieldTypes() ? s.FieldType(name) : m_numericTypes.value(name.toLower());
        m_numberRules.emplace_back(type);
        TColumnKind kind = TColumnKind::Text;
        // Date wins over boolean, boolean over numeric, and numeric over LOB. The boolean test
        // reads FieldType even when the struct has no field types.
        if (IsDateColumn(name))
            kind = TColumnKind::Date;
        else if (s.FieldType(name) == ftBoolean)
            kind = TColumnKind::Boolean;
        else if (IsNumericColumn(name))
            kind = TColumnKind::Numeric;
        else if (IsLobColumn(name))
            kind = TColumnKind::Lob;
        m_kinds.push_back(kind);
        const int nullIndex = s.NullTexts.IndexOfName(name);
        // A null QString marks "no null text", which GetLiteral keeps apart from an empty null
        // text that turns empty values into NULL.
        m_nullTexts.push_back(nullIndex >= 0 ? s.NullTexts.Value(nullIndex) : QString());
        m_dateFormats.push_back(s.DateFormats.Values(name));
    }
}

// Returns an empty string when no conversion function is needed, there is no parser, or the layout
// gives nothing or "auto detect". The caller then falls back to the plain parameter expression.
QString TSqlCreator::DateExpression(int index, const QString &param) const {
    const TSqlTableStruct &s = Struct();
    if (!m_dbHelper->NeedsStringToDateFunction() || !s.DateParser)
        return QString();
    const QString &name = s.FieldNames.at(index);
    // Without field types, a date column is treated as date-time.
    const TFieldType type = s.HasFieldTypes() ? s.FieldType(name) : ftDateTime;
    const QString format = s.DateParser->StatementLayout(s.DateFormats.Values(name));
    QString result = s.DateParser->GetSqlDateExpression(format, type);
    if (result.isEmpty() || result.compare(QLatin1String("auto detect"), Qt::CaseInsensitive) == 0)
        return QString();
    // The format comes from a session file: it reaches the statement only inside an escaped literal.
    if (result.contains(QLatin1String("ParamName"))) {
        // The expression is requested again with an escaped format only when the format holds a
        // quote.
        if (format.contains(u'\''))
            result = s.DateParser->GetSqlDateExpression(m_dbHelper->EscapeString(format), type);
        return result.replace(QLatin1String("ParamName"), u':' + param);
    }
    // Otherwise the parser's result is the format itself, giving a shape like F(:p_d_0,'escaped
    // format').
    return m_dbHelper->GetStringToDateFunction(type) + QStringLiteral("(:") + param + QStringLiteral(",'") +
           m_dbHelper->EscapeString(result) + QStringLiteral("')");
}

// Builds one value expression per column and splits each around its own ":param" into prefix and
// suffix. For example, "CAST(:p_a_0 AS INT)" gives prefix "CAST(" and suffix " AS INT)".
// RenderTemplate later wraps a literal in these.
void TSqlCreator::BuildValueExpressions() {
    const TSqlTableStruct &s = Struct();
    m_valueExpressions.clear();
    m_exprPrefix.clear();
    m_exprSuffix.clear();
    for (int i = 0; i < s.FieldNames.size(); ++i) {
        const QString &name = s.FieldNames.at(i);
        const QString &p = m_paramNames.at(i);
        const QString t = s.FieldDBTypes.Values(name);
        QString expression;
        if (m_kinds.at(i) == TColumnKind::Lob)
            expression = t.isEmpty() ? u':' + p : m_dbHelper->GetLobParamExpr(p, t);
        else if (m_kinds.at(i) == TColumnKind::Date)
            expression = DateExpression(i, p);
        // Any column still without an expression, including dates for which DateExpression gave
        // up, gets the helper's typed parameter or the bare ":param".
        if (expression.isEmpty())
            expression = t.isEmpty() ? u':' + p : m_dbHelper->GetParamExpr(p, t);
        m_valueExpressions.append(expression);
        const qsizetype at = FindPlaceholder(expression, u':' + p);
        // When the placeholder is absent, both parts stay null, and RenderTemplate then writes the
        // literal alone.
        m_exprPrefix.push_back(at < 0 ? QString() : expression.left(at));
        m_exprSuffix.push_back(at < 0 ? QString() : expression.mid(at + p.size() + 1));
    }
}

// LoadType is compared case-insensitively. Any value other than update or upsert, empty included,
// gives an insert.
QString TSqlCreator::GetDmlSql() {
    Prepare();
    const QString loadType = Struct().LoadType.toLower();
    if (loadType == QLatin1String("update"))
        return GetUpdateSql();
    if (loadType == QLatin1String("upsert"))
        return GetUpsertSql();
    return GetInsertSql();
}

// Needs the expressions from a Prepare that has already run.
QString TSqlCreator::GetInsertSql() const {
    const TSqlTableStruct &s = Struct();
    return QStringLiteral("insert into ") + GetQualifiedTableName() + QStringLiteral(" (") +
           m_dbHelper->QuoteNameList(s.FieldNames) + QStringLiteral(") \r\n  values (") +
           m_valueExpressions.join(u',') + QStringLiteral(") ");
}

// Writes bare parameters, with none of the conversion expressions built by Prepare.
QString TSqlCreator::GetInsertSqlWithParams() {
    Prepare();
    QStringList params;
    for (const QString &p : m_paramNames)
        params.append(u':' + p);
    return QStringLiteral("insert into ") + GetQualifiedTableName() + QStringLiteral(" (") +
           m_dbHelper->QuoteNameList(Struct().FieldNames) + QStringLiteral(") \r\n  values (") +
           params.join(u',') + QStringLiteral(") ");
}

// The key is matched case-insensitively and left out of the set list. For columns id, name and key
// "ID", the result reads "update T set name=…\r\nwhere id=… ".
QString TSqlCreator::GetUpdateSql() const {
    const TSqlTableStruct &s = Struct();
    const QString key = s.UpdateKey.toUpper();
    QString sql = QStringLiteral("update ") + GetQualifiedTableName() + QStringLiteral(" set ");
    int keyIndex = -1;
    for (int i = 0; i < s.FieldNames.size(); ++i) {
        if (s.FieldNames.at(i).toUpper() == key) {
            keyIndex = i;
            continue;
        }
        sql += QuoteName(s.FieldNames.at(i)) + u'=' + m_valueExpressions.at(i) + u',';
    }
    // Without the key among the columns the statement would change every row of the table.
    if (keyIndex < 0) {
        throw Exception(QStringLiteral("TSqlCreator.GetUpdateSql: the update key \"") + s.UpdateKey +
                        QStringLiteral("\" is not a column of ") + GetQualifiedTableName());
    }
    // Drops the comma left after the last assignment.
    if (sql.endsWith(u','))
        sql.chop(1);
    // The key is named as the table spells it: a server with case-sensitive quoted names would not
    // find "K" for the column k.
    return sql + QStringLiteral("\r\nwhere ") + QuoteName(s.FieldNames.at(keyIndex)) + u'=' +
           m_valueExpressions.at(keyIndex) + u' ';
}

// The whole statement is shaped by the helper, which is given the key exactly as configured.
QString TSqlCreator::GetUpsertSql() const {
    const TSqlTableStruct &s = Struct();
    return m_dbHelper->GetUpsertSQL(s.SchemaName, s.TableName, m_valueExpressions, s.FieldNames, s.UpdateKey);
}

QString TSqlCreator::GetTruncateSql() const {
    return TruncateSql(GetQualifiedTableName());
}

QString TSqlCreator::GetDeleteSql() const {
    return DeleteSql(GetQualifiedTableName());
}

// Takes a name that is already qualified and quoted, so it needs no table structure.
QString TSqlCreator::TruncateSql(const QString &qualifiedName) {
    return QStringLiteral("truncate table ") + qualifiedName;
}

QString TSqlCreator::DeleteSql(const QString &qualifiedName) {
    return QStringLiteral("delete from ") + qualifiedName;
}

QString TSqlCreator::GetQualifiedTableName() const {
    const TSqlTableStruct &s = Struct();
    return m_dbHelper->QualifiedName(s.SchemaName, s.TableName);
}

QString TSqlCreator::QuoteName(const QString &name) const {
    // Called only to make sure the helper exists.
    Struct();
    return m_dbHelper->QuoteName(name);
}

TFieldType TSqlCreator::GetFieldType(int index) const {
    const TSqlTableStruct &s = Struct();
    // An index outside the columns gives ftUnknown instead of an error.
    if (index < 0 || index >= s.FieldNames.size())
        return ftUnknown;
    return s.FieldType(s.FieldNames.at(index));
}

bool TSqlCreator::HasColumnOfDBType(const QString &typeText) const {
    const TNameValueList &types = Struct().FieldDBTypes;
    // Compares the DB type text exactly and case-sensitively across every FieldDBTypes entry.
    for (int i = 0; i < types.Count(); ++i) {
        if (types.Value(i) == typeText)
            return true;
    }
    return false;
}

bool TSqlCreator::IsDateColumn(const QString &name) const {
    return m_dateColumns.contains(name, Qt::CaseInsensitive);
}

bool TSqlCreator::IsNumericColumn(const QString &name) const {
    return m_numericColumns.contains(name, Qt::CaseInsensitive);
}

bool TSqlCreator::IsLobColumn(const QString &name) const {
    return m_lobColumns.contains(name, Qt::CaseInsensitive);
}

// Reads the struct's current null texts, not the copy made by Prepare.
bool TSqlCreator::IsNullText(const QString &name, const QString &value) const {
    const TNameValueList &texts = Struct().NullTexts;
    const int index = texts.IndexOfName(name);
    return index >= 0 && value.compare(texts.Value(index), Qt::CaseInsensitive) == 0;
}

// Entries are matched exactly, except "N/A", which ignores case. GetLiteral lower-cases first, so
// "NULL" also matches.
bool TSqlCreator::IsEmptyDate(const QString &value) {
    static const QStringList Empty = {
        QStringLiteral("-"),
        QStringLiteral("--"),
        QStringLiteral("null"),
        QStringLiteral("1899-12-31"),
        QStringLiteral("1899-12-31 00:00:00"),
        QStringLiteral("1900-01-01"),
        QStringLiteral("1900-01-01 00:00:00"),
        QStringLiteral("0000-00-00 00:00:00.0"),
        QStringLiteral("00-00-0000"),
        QStringLiteral("0/0/0 0:0:0.0"),
    };
    return value.isEmpty() || Empty.contains(value) ||
           value.compare(QLatin1String("N/A"), Qt::CaseInsensitive) == 0;
}

QString TSqlCreator::ParseNumber(int index, const QString &value, const QString &target) {
    TNumberFormat &format = m_numberFormats.at(index);
    // The format is detected from the first value a column sees after Prepare and is kept for all
    // later values of that column.
    if (format == nfUndefined) {
        format = m_numberParser.Detect(value);
        TLog::Global().Debug(QStringLiteral("In TSqlCreator.ParseNumber, ") + Struct().FieldNames.at(index) +
                             QStringLiteral(" => ") + NumberFormatName(format));
    }
    return m_numberParser.Normalize(value, format, target);
}

bool TSqlCreator::ReadNumber(int index, const QString &value, TColumnNumber &number) {
    const QString trimmed = value.trimmed();
    // No-number text reports false, and the caller writes NULL.
    if (IsNoNumberText(trimmed))
        return false;
    // Parentheses are removed from the trimmed text before normalizing, while the rule also
    // receives the original value.
    number = m_numberRules.at(index).Read(
        value, ParseNumber(index, WithoutParentheses(trimmed), QStringLiteral("DB")));
    return true;
}

QString TSqlCreator::ConvertDateText(const QString &name, const QString &value) {
    const TSqlTableStruct &s = Struct();
    if (!s.DateParser)
        return value;
    return s.DateParser->ConvertDateValue(value, s.DateFormats.Values(name));
}

QDateTime TSqlCreator::ParseDate(int index, const QString &value) {
    Struct();
    // Struct() only checks; the struct is then taken as writable so a detected format can be
    // stored.
    TSqlTableStruct &s = *m_tableStruct;
    if (!s.DateParser)
        throw Exception(QStringLiteral("TSqlCreator.ParseDate: no date parser"));
    const QString &name = s.FieldNames.at(index);
    QString format = s.DateFormats.Values(name);
    // The first value of a column without a format decides the format for the struct and for
    // Prepare's copy, so later values use the same layout.
    if (format.isEmpty()) {
        format = s.DateParser->DetectDBFormat(value);
        s.DateFormats.SetValue(name, format);
        if (index < static_cast<int>(m_dateFormats.size()))
            m_dateFormats[index] = format;
    }
    return s.DateParser->ParseDateTime(value, format);
}

TSqlLiteral TSqlCreator::GetLiteral(int index, const QString &value) {
    const TSqlTableStruct &s = Struct();
    const QString &nullText = m_nullTexts.at(index);
    // A null text is NULL itself; empty text stays empty text where the column keeps it apart.
    const bool isNull =
        value.isNull() || (!nullText.isNull() && value.compare(nullText, Qt::CaseInsensitive) == 0);
    const QString v = isNull ? NullLiteral : value;
    switch (m_kinds.at(index)) {
    case TColumnKind::Date: {
        const QString cleaned = LineBreaksToBlanks(RemoveAmpersandQuotes(v));
        // The date test uses the escaped, trimmed, lower-cased text. For example, " 1900-01-01 "
        // becomes NULL. The current-date keyword matches only if it is itself lower case.
        const QString w = m_dbHelper->EscapeString(cleaned).trimmed().toLower();
        if (IsEmptyDate(w))
            return {NullLiteral, true, true};
        const QString keyword = m_dbHelper->GetCurrentDateKeyword();
        if (!keyword.isEmpty() && w == keyword)
            return {keyword, true, true};
        // Escaped after the conversion: a rewritten value must not lose its doubled quotes.
        const QString converted =
            s.DateParser ? s.DateParser->ConvertDateValue(cleaned, m_dateFormats.at(index)) : cleaned;
        return {u'\'' + m_dbHelper->EscapeString(converted) + u'\'', false, true};
    }
    case TColumnKind::Boolean: {
        // Only an empty value gives NULL here; any other text must parse as a number or an error
        // is raised.
        if (value.isEmpty())
            return {NullLiteral, false, true};
        const QString normalized =
            m_numberParser.Normalize(value, m_numberParser.Detect(value), QStringLiteral("SQL"));
        bool ok = false;
        const double number = normalized.toDouble(&ok);
        if (!ok)
            throw Exception(u'\'' + value + QStringLiteral("' is not a valid boolean value"));
        if (m_booleanWords)
            return {number != 0 ? QStringLiteral("True") : QStringLiteral("False"), false, true};
        // Without boolean words, the number is truncated toward zero, so "2.7" is written as 2.
        return {QString::number(static_cast<qint64>(number)), false, true};
    }
    case TColumnKind::Numeric: {
        // The rule's plain notation is all a number may stand bare in a statement as: anything else
        // there would be read as SQL.
        TColumnNumber number;
        if (isNull || !ReadNumber(index, value, number))
            return {NullLiteral, false, true};
        return {number.Text, false, true};
    }
    case TColumnKind::Text:
    case TColumnKind::Lob:
        break;
    }
    // This catches null values and also a value that is exactly "null".
    if (v == NullLiteral)
        return {NullLiteral, false, true};
    return {u'\'' + m_dbHelper->EscapeString(RemoveAmpersandQuotes(v)) + u'\'', false, true};
}

// Splits a statement into literal text pieces and column slots, with one more piece than slots.
// Whole value expressions are tried before bare parameters, and lower columns before higher ones.
// Text inside single quotes is copied unchanged and never matched.
TSqlTemplate TSqlCreator::SplitTemplate(const QString &text) const {
    TSqlTemplate result;
    QString piece;
    bool inQuote = false;
    qsizetype pos = 0;
    while (pos < text.size()) {
        const QChar c = text.at(pos);
        if (inQuote) {
            piece += c;
            ++pos;
            if (c == u'\'')
                inQuote = false; // a doubled quote reopens at once
            continue;
        }
        int column = -1;
        bool whole = false;
        for (int i = 0; i < m_valueExpressions.size() && column < 0; ++i) {
            if (MatchesAt(text, pos, m_valueExpressions.at(i))) {
                column = i;
                whole = true;
            }
        }
        for (int i = 0; i < m_paramNames.size() && column < 0; ++i) {
            if (c == u':' && MatchesAt(text, pos, u':' + m_paramNames.at(i)))
                column = i;
        }
        if (column < 0) {
            piece += c;
            ++pos;
            // A quote seen outside a match opens a quoted run.
            inQuote = c == u'\'';
            continue;
        }
        result.Texts.append(piece);
        piece.clear();
        // A column matched by its parameter alone is stored as -1 - index.
        result.Columns.push_back(whole ? column : -1 - column);
        // The scan skips past the matched text: the whole expression, or ":" plus the name.
        pos += whole ? m_valueExpressions.at(column).size() : m_paramNames.at(column).size() + 1;
    }
    result.Texts.append(piece);
    return result;
}

// Rebuilds the statement from SplitTemplate's pieces. A slot without a set literal gets its
// original text back, whether whole expression or ":param".
QString TSqlCreator::RenderTemplate(const TSqlTemplate &sqlTemplate,
                                    const std::vector<TSqlLiteral> &literals) const {
    QString sql;
    // Texts always holds at least one piece, because SplitTemplate appends the last one
    // unconditionally.
    sql.reserve(sqlTemplate.Texts.first().size() * 2 + 64);
    for (size_t k = 0; k < sqlTemplate.Columns.size(); ++k) {
        sql += sqlTemplate.Texts.at(static_cast<qsizetype>(k));
        const int ref = sqlTemplate.Columns.at(k);
        const bool whole = ref >= 0;
        const int i = whole ? ref : -1 - ref;
        const bool set = i < static_cast<int>(literals.size()) && literals.at(i).Set;
        if (!set) {
            sql += whole ? m_valueExpressions.at(i) : u':' + m_paramNames.at(i);
            continue;
        }
        const TSqlLiteral &literal = literals.at(i);
        const bool hasParam = !m_exprPrefix.at(i).isNull();
        // A plain literal that replaces a whole expression is wrapped in that expression's prefix
        // and suffix. For example, "'x'" in F(:p,'f') gives F('x','f').
        if (whole && !literal.Whole && hasParam)
            sql += m_exprPrefix.at(i) + literal.Text + m_exprSuffix.at(i);
        else
            sql += literal.Text;
    }
    sql += sqlTemplate.Texts.last();
    return sql;
}

// Sets only the literal for index. Lower columns stay unset and keep their expressions, and the
// text is split again on every call.
QString TSqlCreator::FillLiteral(const QString &text, int index, const QString &value) {
    std::vector<TSqlLiteral> literals(static_cast<size_t>(index) + 1);
    literals[index] = GetLiteral(index, value);
    return RenderTemplate(SplitTemplate(text), literals);
}

// Keeps only numeric types, with sorted names and a lookup keyed by lower-cased name. This matters
// only for structs without field types, and takes effect at the next Prepare.
void TSqlCreator::SetNumericTypes(const QHash<QString, TFieldType> &fieldTypes) {
    m_numericColumnsFromTypes.clear();
    m_numericTypes.clear();
    for (auto it = fieldTypes.cbegin(); it != fieldTypes.cend(); ++it) {
        if (IsNumericType(it.value())) {
            m_numericColumnsFromTypes.append(it.key());
            m_numericTypes.insert(it.key().toLower(), it.value());
        }
    }
    m_numericColumnsFromTypes.sort();
}

void TSqlCreator::ReadSourceSampleForToFile(const TSampleRows &rows) {
    Struct();
    TSqlTableStruct &s = *m_tableStruct;
    s.ReadSourceSampleForToFile(rows);
    // Only the date column list is refreshed here; kinds and numeric columns wait for the next
    // Prepare.
    m_dateColumns = s.DateFormats.Names();
}

} // namespace tessaline
