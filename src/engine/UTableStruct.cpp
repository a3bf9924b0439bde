/*
 * Describes one side's columns and fills that description from sample rows or from the database.
 * ReadSourceSample swaps each "auto detect" layout for the one found in its column.
 * ReadSourceSampleForToFile finds date layouts and all-number columns for a file destination, and
 * ReadSourceSampleForFieldTypes guesses every column's type for a file source. TDBTableStruct
 * reads names and types from its factory's dictionary, or else from a select of no rows. The
 * matchers propose one column's layout; the file matcher filters through IsFileLayout with yymmdd
 * allowed.
 */
#include "engine/UTableStruct.h"

#include "base/UException.h"
#include "db/UDBDictionary.h"
#include "db/UDBKindNames.h"
#include "db/UDBObjectFactory.h"
#include "db/access/UUniQuery.h"
#include "engine/UConvertUtils.h"
#include "engine/UNumberFormatParser.h"
#include "log/ULog.h"

#include <algorithm>

#include <QLocale>

namespace tessaline {

const QString TTableStruct::AutoDetect = QStringLiteral("auto detect");

namespace {

const QString CannotDetect = QStringLiteral("CANNOT DETECT");

//! Values that say something about a column's type: not empty and not "N/A".
bool IsInformative(const QString &value) {
    return !value.isEmpty() && value.toUpper() != QLatin1String("N/A");
}

// toInt reads base 10 and fails on overflow, so "3000000000" is no 32-bit integer and is left to
// the float test.
bool IsInteger32(const QString &value) {
    bool ok = false;
    value.toInt(&ok);
    return ok;
}

// The double is read with the default locale's signs; if that fails, a plain 64-bit integer is
// still accepted.
bool IsFloatOrInteger64(const QString &value) {
    bool ok = false;
    QLocale().toDouble(value, &ok);
    if (!ok)
        value.toLongLong(&ok);
    return ok;
}

//! Whether the column has an informative value and every informative value passes the test.
template <class Test> bool AllInformative(const TSampleRows &rows, int column, Test test) {
    bool any = false;
    for (const QStringList &row : rows) {
        const QString &value = row.value(column);
        if (!IsInformative(value))
            continue;
        if (!test(value))
            return false;
        any = true;
    }
    // A column holding only empty or N/A values gives false.
    return any;
}

//! The layout (as detected) that a file can take: not "cannot detect", no Excel serial, and not
//! the layouts that bare numbers fall into.
bool IsFileLayout(const QString &layout, bool allowYymmdd) {
    const QString upper = layout.toUpper();
    if (upper == CannotDetect || upper.contains(QLatin1String("EXCEL")))
        return false;
    // yyyymm is always refused; yymmdd passes only with allowYymmdd, which the file matcher sets
    // and the table structure does not.
    return layout != QLatin1String("yyyymm") && (allowYymmdd || layout != QLatin1String("yymmdd"));
}

} // namespace

// Clear sets the load type; the plain parser stays until SetDBType gets a non-empty kind.
TTableStruct::TTableStruct() : m_dateParser(std::make_unique<TDateFormatParser>()) {
    Clear();
}

TTableStruct::~TTableStruct() = default;

void TTableStruct::Clear() {
    m_dateFormats.Clear();
    m_nullTexts.Clear();
    m_numericColumns.clear();
    m_allFieldNames.clear();
    m_fieldDBTypes.Clear();
    m_fieldTypes.clear();
    m_fieldNames.clear();
    m_schemaName.clear();
    m_tableName.clear();
    m_updateKey.clear();
    m_loadType = QStringLiteral("Replace");
}

void TTableStruct::SetDBType(const QString &kind) {
    // An unchanged kind keeps the current parser. An empty kind gets a plain one, and any other
    // kind gets the parser created for it under the name DateFormatParser.
    if (kind == m_dbType)
        return;
    m_dbType = kind;
    if (kind.isEmpty())
        m_dateParser = std::make_unique<TDateFormatParser>();
    else
        m_dateParser = CreateKindObject<TDateFormatParser>(kind, QStringLiteral("DateFormatParser"));
}

TFieldType TTableStruct::FieldType(const QString &name) const {
    return m_fieldTypes.value(name.toLower(), ftUnknown);
}

void TTableStruct::SetFieldType(const QString &name, TFieldType type) {
    m_fieldTypes.insert(name.toLower(), type);
}

// Each entry reads "name=ftString"; a column with no type shows the name of ftUnknown.
QStringList TTableStruct::GetFieldTypeNames() const {
    QStringList list;
    list.reserve(m_fieldNames.size());
    for (const QString &name : m_fieldNames)
        list.append(name + QLatin1Char('=') + FieldTypeName(FieldType(name)));
    return list;
}

bool TTableStruct::IsDateField(const QString &name) const {
    return IsDateTimeType(FieldType(name));
}

bool TTableStruct::NeedReadSourceSample() const {
    for (int i = 0; i < m_dateFormats.Count(); ++i)
        if (m_dateFormats.Value(i).compare(AutoDetect, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void TTableStruct::CheckSampleColumn(const char *operation, const QString &name, int index,
                                     const TSampleRows &rows) const {
    // Only the first row's width counts; every caller returns on empty rows before this, as
    // first() needs one.
    const int count = int(rows.first().size());
    // A column missing from the mapping (-1) is as absent from the samples as one beyond the end.
    if (index >= 0 && index < count)
        return;
    // E.g. "Amount" at index 5 with 5 sample columns reads "FieldIndex: 5 >  Source Column Count:
    // 5 - 1".
    throw Exception(QStringLiteral("TTableStruct.%1, FieldName: %2 FieldIndex: %3 >  Source Column "
                                   "Count: %4 - 1")
                        .arg(QLatin1String(operation), name)
                        .arg(index)
                        .arg(count));
}

void TTableStruct::ReadSourceSample(const TSampleRows &rows) {
    // Without layouts or samples, any "auto detect" stays as it is.
    if (m_dateFormats.IsEmpty() || rows.isEmpty())
        return;
    for (int i = 0; i < m_dateFormats.Count(); ++i) {
        if (m_dateFormats.Value(i).compare(AutoDetect, Qt::CaseInsensitive) != 0)
            continue;
        const QString name = m_dateFormats.Name(i);
        // A layout for a name outside FieldNames gives -1, which CheckSampleColumn turns into an
        // exception.
        const int index = int(m_fieldNames.indexOf(name));
        CheckSampleColumn("ReadSourceSample", name, index, rows);
        m_dateFormats.SetValue(name, m_dateParser->DetectDBFormatFromSamples(rows, index));
    }
}

QString TTableStruct::DetectFileDateFormat(const TSampleRows &rows, int column) {
    const QString layout = m_dateParser->DetectFormatFromSamples(rows, column);
    // Only a layout IsFileLayout accepts, with yymmdd refused, is turned into its database form.
    return IsFileLayout(layout, false) ? m_dateParser->ToDBFormat(layout) : QString();
}

void TTableStruct::ReadSourceSampleForToFile(const TSampleRows &rows) {
    if (rows.isEmpty())
        return;
    // Both lists are rebuilt, so layouts set earlier, "auto detect" included, are dropped.
    m_dateFormats.Clear();
    m_numericColumns.clear();
    for (int i = 0; i < m_fieldNames.size(); ++i) {
        const QString &name = m_fieldNames.at(i);
        CheckSampleColumn("ReadSourceSampleForToFile", name, i, rows);
        const QString format = DetectFileDateFormat(rows, i);
        // The number test runs only for a column without a file date layout, so no column lands in
        // both lists.
        if (!format.isEmpty())
            m_dateFormats.SetValue(name, format);
        else if (AllInformative(rows, i, IsPlainNumber))
            m_numericColumns.append(name);
    }
}

void TTableStruct::ReadSourceSampleForFieldTypes(const TSampleRows &rows) {
    // ftString is the default, kept when there are no samples or no test below passes.
    for (const QString &name : m_fieldNames)
        SetFieldType(name, ftString);
    if (rows.isEmpty())
        return;
    for (int i = 0; i < m_fieldNames.size(); ++i) {
        const QString &name = m_fieldNames.at(i);
        CheckSampleColumn("ReadSourceSampleForFieldTypes", name, i, rows);
        // One value of 256 or more characters makes the column ftMemo before any date or number
        // test.
        const bool hasLongValue = std::any_of(
            rows.begin(), rows.end(), [i](const QStringList &row) { return row.value(i).size() >= 256; });
        if (hasLongValue) {
            SetFieldType(name, ftMemo);
            continue;
        }
        const QString format = DetectFileDateFormat(rows, i);
        // A database layout holding "ff" makes ftTimeStamp; any other makes ftDateTime.
        if (!format.isEmpty())
            SetFieldType(name, format.contains(QLatin1String("ff")) ? ftTimeStamp : ftDateTime);
        else if (AllInformative(rows, i, IsInteger32))
            SetFieldType(name, ftInteger);
        else if (AllInformative(rows, i, IsFloatOrInteger64))
            SetFieldType(name, ftFloat);
    }
}

void TDBTableStruct::SetFactory(TDBObjectFactory *factory) {
    m_factory = factory;
    // A null factory clears the kind, which brings back a plain date parser when a kind was set.
    SetDBType(factory ? factory->GetDBType() : QString());
}

void TDBTableStruct::FillStruct() {
    TLogger &log = TLog::Global();
    log.Info(QStringLiteral("TDBTableStruct.FillStruct, DBType: ") + DBType());
    // SetFactory must have given a factory first.
    TDBDictionary &dictionary = *m_factory->GetDictionary();
    FieldDBTypes() = dictionary.GetDBFieldTypes(SchemaName(), TableName());
    log.Info(QStringLiteral("TDBTableStruct.FillStruct, GetFieldDBTypes: ") + SchemaName() +
             QLatin1Char('.') + TableName());
    QStringList names;
    QList<TFieldType> types;
    // A dictionary that knows the types saves the query; otherwise "where 1=0" yields the columns
    // without rows.
    if (dictionary.GetColumnFieldTypes(SchemaName(), TableName(), names, types)) {
        SetColumns(names, types);
        return;
    }
    const QString sql = dictionary.GetSelectAllSQL(SchemaName(), TableName()) + QStringLiteral(" where 1=0");
    FillFromQuery(sql);
    log.Info(QStringLiteral("TDBTableStruct.FillStruct, FetchFieldNamesAndTypes: ") + sql);
}

void TDBTableStruct::FillFromQuery(const QString &sql) {
    QStringList names;
    QList<TFieldType> types;
    TUniQuery query(m_factory->GetConnection());
    // Forward-only, one row, no count: the query is opened only for its field list.
    query.SetQueryRecCount(false);
    query.SetUnidirectional(true);
    query.SetFetchRows(1);
    // The text is the caller's whole statement: ":" in it is no parameter.
    query.SetParamCheck(false);
    query.SetSQL(sql);
    query.Open();
    for (int i = 0; i < query.FieldCount(); ++i) {
        const TUniField &field = query.Fields(i);
        names.append(field.FieldName());
        types.append(field.DataType());
    }
    query.Close();
    SetColumns(names, types);
}

void TDBTableStruct::SetColumns(const QStringList &names, const QList<TFieldType> &types) {
    AllFieldNames().clear();
    ClearFieldTypes();
    // types needs an entry for each name, at the same position.
    for (qsizetype i = 0; i < names.size(); ++i)
        SetFieldType(names.at(i), types.at(i));
    AllFieldNames() = names;
    SetFieldNames(names);
}

QString TDateFormatMatcher::MatchFromSamples(const TSampleRows &rows, int column) const {
    // The base matcher returns the parser's database layout without the file filter.
    return GetParser()->DetectDBFormatFromSamples(rows, column);
}

// The base treats no column as holding dates, so a subclass that keeps this gets no suggestions.
bool TDateFormatMatcher::IsDateColumn(const QString &) const {
    return false;
}

QString TDateFormatMatcher::GetSuggestedFormat(const QString &name, int column,
                                               const TSampleRows &rows) const {
    if (!IsEnabled() || !IsDateColumn(name) || !GetParser())
        return QString();
    return MatchFromSamples(rows, column);
}

QStringList TDateFormatMatcher::GetFormatChoices() const {
    const TDateFormatParser *parser = GetParser();
    return parser ? parser->GetDisplayFormats() : QStringList();
}

QString TFileDateFormatMatcher::MatchFromSamples(const TSampleRows &rows, int column) const {
    // Unlike DetectFileDateFormat, yymmdd is accepted here.
    const QString layout = m_parser->DetectFormatFromSamples(rows, column);
    return IsFileLayout(layout, true) ? m_parser->ToDBFormat(layout) : QString();
}

} // namespace tessaline
