/*
 * Reads table metadata through the connection's catalog service and assembles it into TTableInfo:
 * column names, type texts, nullability, defaults, and indexes with their kinds. Catalog results
 * are first copied into TCatalogRows, rows of strings with case-insensitive column lookup.
 * TColumnReader then finds a TColumnLayout's columns once, and TypeText formats each type under a
 * TTypeTextRule. GetTableInfo runs its steps in a fixed order: new info, columns, indexes, primary
 * key. SetConnection must come first, since it creates the helper that naming and SQL building
 * use, and Helper throws without it.
 */
#include "db/UDBDictionary.h"

#include "base/UException.h"
#include "base/UStrUtils.h"
#include "db/UDBHelper.h"
#include "db/UDBObjectFactory.h"
#include "db/access/UUniConnection.h"
#include "db/access/UUniMetaData.h"
#include "db/access/UUniProvider.h"
#include "db/access/UUniQuery.h"
#include "log/ULog.h"

namespace tessaline {

namespace {

// The kind texts stored in IndexKinds; GetUniqueColumns compares against kUnique.
const QString kUnique = QStringLiteral("UNIQUE");
const QString kNonUnique = QStringLiteral("NON_UNIQUE");

// When contains is false, the lowered name must equal a listed type. When it is true, any listed
// type as a substring matches, so "numeric" would match "numeric identity".
bool MatchesType(const QStringList &types, bool contains, const QString &lowerName) {
    if (!contains)
        return types.contains(lowerName);
    for (const QString &type : types) {
        if (lowerName.contains(type))
            return true;
    }
    return false;
}

// The metadata service's column description.
const TColumnLayout &MetaDataLayout() {
    static const TColumnLayout layout{
        QStringLiteral("COLUMN_NAME"), QStringLiteral("DATA_TYPE"),     QStringLiteral("DATA_PRECISION"),
        QStringLiteral("DATA_SCALE"),  QStringLiteral("DATA_LENGTH"),   QStringLiteral("NULLABLE"),
        QStringLiteral("0"),           QStringLiteral("DEFAULT_VALUE"), true};
    return layout;
}

// The positions of a layout's parts in one result, found once for all its rows.
class TColumnReader {
public:
    // Every position is looked up here once. Column throws for a name the result lacks, so a
    // layout naming a missing column fails at once; an empty name maps to -1 and reads as empty
    // text.
    TColumnReader(const TCatalogRows &rows, const TColumnLayout &layout, const TTypeTextRule &rule)
        : m_rows(rows), m_layout(layout), m_rule(rule), m_name(Position(layout.Name)),
          m_type(Position(layout.Type)), m_precision(Position(layout.Precision)),
          m_scale(Position(layout.Scale)), m_length(Position(layout.Length)),
          m_nullable(Position(layout.Nullable)), m_default(Position(layout.Default)) {}

    QString Name(int row) const { return Text(row, m_name); }
    QString Type(int row) const {
        return TypeText(m_rule, Text(row, m_type), Text(row, m_precision), Text(row, m_scale),
                        Text(row, m_length));
    }
    // Without a nullability column, every column reads as nullable.
    bool NotNull(int row) const { return m_nullable >= 0 && Text(row, m_nullable) == m_layout.NotNullValue; }
    QString Default(int row) const { return Text(row, m_default); }

private:
    int Position(const QString &name) const { return name.isEmpty() ? -1 : m_rows.Column(name); }
    QString Text(int row, int column) const { return column < 0 ? QString() : m_rows.Value(row, column); }

    // References: rows, layout and rule must outlive the reader, as they do inside AddColumns and
    // ColumnTypes.
    const TCatalogRows &m_rows;
    const TColumnLayout &m_layout;
    const TTypeTextRule &m_rule;
    int m_name, m_type, m_precision, m_scale, m_length, m_nullable, m_default;
};

} // namespace

// Each index's columns build up as one comma text in the order of the calls: adding a, then b to
// index ix gives the comma text of [a, b].
void TTableInfo::AddIndexColumn(const QString &indexName, const QString &columnName) {
    const int index = IndexColumns.IndexOfName(indexName);
    // A column name may hold a "," of its own: the list is a comma text that quotes such names.
    if (index < 0)
        IndexColumns.Add(indexName, JoinCommaText({columnName}));
    else
        IndexColumns.SetValue(indexName,
                              JoinCommaText(SplitCommaText(IndexColumns.Value(index)) << columnName));
}

void TTableInfo::AddIndexColumn(const QString &indexName, const QString &columnName, bool unique) {
    AddIndexColumn(indexName, columnName);
    // The kind is set after the column, and a later call for the same index replaces it.
    SetIndexKind(indexName, unique);
}

void TTableInfo::SetIndexKind(const QString &indexName, bool unique) {
    IndexKinds.SetValue(indexName, unique ? kUnique : kNonUnique);
}

void TTableInfo::SetTrue(TNameValueList &list, const QString &name) {
    // Stores the composite-text form of true under the name.
    list.SetValue(name, BoolToCompositeText(true));
}

TCatalogRows::TCatalogRows(const QStringList &columns) : m_columns(columns) {
    // Where two result columns share a name, the first one answers.
    for (int i = 0; i < columns.size(); ++i) {
        // Keys are upper-cased, so Column ignores case: "index_name" finds INDEX_NAME.
        const QString key = columns[i].toUpper();
        if (!m_columnIndex.contains(key))
            m_columnIndex.insert(key, i);
    }
}

// Consumes the data set from its current position to Eof, keeping each value as its AsString text.
TCatalogRows TCatalogRows::Read(TUniDataSet &dataSet) {
    TCatalogRows rows(dataSet.FieldNames());
    const int count = dataSet.FieldCount();
    for (; !dataSet.Eof(); dataSet.Next()) {
        QStringList values;
        values.reserve(count);
        for (int i = 0; i < count; ++i)
            values.append(dataSet.Fields(i).AsString());
        rows.m_rows.push_back(std::move(values));
    }
    return rows;
}

void TCatalogRows::AddRow(const QStringList &values) {
    // The width check lets Value and ColumnValues index any stored row with any valid column.
    if (values.size() != m_columns.size())
        throw Exception(QStringLiteral("TCatalogRows.AddRow: %1 values for %2 columns")
                            .arg(values.size())
                            .arg(m_columns.size()));
    m_rows.push_back(values);
}

int TCatalogRows::Column(const QString &name) const {
    // Unknown names throw rather than return -1, so callers may use the result as an index without
    // checks.
    const auto found = m_columnIndex.constFind(name.toUpper());
    if (found == m_columnIndex.constEnd())
        throw Exception(QStringLiteral("Field '%1' not found").arg(name));
    return found.value();
}

// column must be a valid position, such as one returned by Column.
QStringList TCatalogRows::ColumnValues(int column) const {
    QStringList values;
    values.reserve(Count());
    for (const QStringList &row : m_rows)
        values.append(row[column]);
    return values;
}

QString TypeText(const TTypeTextRule &rule, const QString &typeName, const QString &precision,
                 const QString &scale, const QString &length) {
    // Matching always uses the lowered name; LowerCase only decides the case of the output.
    const QString lowerName = typeName.toLower();
    const QString name = rule.LowerCase ? lowerName : typeName;
    // Precision types are tried first, so a name in both lists gets precision and scale. A
    // precision type "numeric" with 10 and 2 gives numeric(10,2).
    if (MatchesType(rule.PrecisionTypes, rule.PrecisionContains, lowerName))
        return name + u'(' + precision + u',' + scale + u')';
    if (MatchesType(rule.LengthTypes, rule.LengthContains, lowerName)) {
        // With varchar listed as a length type and a MAX type, length -1 gives varchar(MAX); a
        // length type outside MaxTypes shows (-1).
        const bool unlimited = length.trimmed() == QLatin1String("-1") && rule.MaxTypes.contains(lowerName);
        return name + u'(' + (unlimited ? QStringLiteral("MAX") : length) + u')';
    }
    return name;
}

TDBDictionary::TDBDictionary() = default;

TDBDictionary::~TDBDictionary() = default;

// Kinds come from the Indexes result first, then columns from IndexColumns. An index that appears
// only in the second gets columns but no kind.
void TDBDictionary::GetIndexes(const QString &schema, const QString &table, TTableInfo &tableInfo) {
    const TNameValueList restrictions = TableRestrictions(schema, table);
    const TCatalogRows indexes = ReadMetaData(QStringLiteral("Indexes"), restrictions);
    const int indexName = indexes.Column(QStringLiteral("INDEX_NAME"));
    const int unique = indexes.Column(QStringLiteral("UNIQUE"));
    for (int row = 0; row < indexes.Count(); ++row)
        tableInfo.SetIndexKind(indexes.Value(row, indexName), TextToBool(indexes.Value(row, unique)));

    const TCatalogRows columns = ReadMetaData(QStringLiteral("IndexColumns"), restrictions);
    const int columnIndex = columns.Column(QStringLiteral("INDEX_NAME"));
    const int columnName = columns.Column(QStringLiteral("COLUMN_NAME"));
    for (int row = 0; row < columns.Count(); ++row)
        tableInfo.AddIndexColumn(columns.Value(row, columnIndex), columns.Value(row, columnName));
}

// Does nothing here, so the info keeps whatever PrimaryKeys it already holds.
void TDBDictionary::GetPrimaryKey(const QString &, const QString &, TTableInfo &) {}

// Names pass into catalog restrictions unchanged.
QString TDBDictionary::AdjustName(const QString &name) const {
    return name;
}

// Uses FieldTypesTypeRule, not ColumnsTypeRule, so char lengths keep their digits and -1 never
// becomes MAX.
TNameValueList TDBDictionary::GetDBFieldTypes(const QString &schema, const QString &table) {
    LogTableStep(QStringLiteral("TDBDictionary.GetDBFieldTypes"), schema, table);
    return ColumnTypes(ReadMetaData(QStringLiteral("Columns"), TableRestrictions(schema, table)),
                       MetaDataLayout(), FieldTypesTypeRule());
}

std::unique_ptr<TTableInfo> TDBDictionary::GetTableInfo(const QString &schema, const QString &table) {
    LogTableStep(QStringLiteral("TDBDictionary.GetTableInfo"), schema, table);
    // The steps run in this order. An exception from any step propagates, and the partly filled
    // info is freed with the pointer.
    std::unique_ptr<TTableInfo> tableInfo = NewTableInfo(schema, table);
    ReadTableColumns(schema, table, *tableInfo);
    GetIndexes(schema, table, *tableInfo);
    GetPrimaryKey(schema, table, *tableInfo);
    return tableInfo;
}

// Only single-column unique indexes count: a unique index on (a) gives a, one on (a, b) gives
// nothing, because its comma text holds a comma.
QStringList TDBDictionary::GetUniqueColumns(const QString &schema, const QString &table) {
    TTableInfo tableInfo;
    GetIndexes(schema, table, tableInfo);
    QStringList columns;
    for (int i = 0; i < tableInfo.IndexKinds.Count(); ++i) {
        if (tableInfo.IndexKinds.Value(i) != kUnique)
            continue;
        const QString indexColumns = tableInfo.IndexColumns.Values(tableInfo.IndexKinds.Name(i));
        if (!indexColumns.isEmpty() && !indexColumns.contains(u','))
            columns.append(indexColumns);
    }
    return columns;
}

QString TDBDictionary::GetDropTableSQL(const QString &schema, const QString &table) const {
    // The name comes from the helper, so quoting follows the provider.
    return QStringLiteral("drop table ") + GetQualifiedName(schema, table);
}

QList<TForeignKey> TDBDictionary::GetForeignKeys(const QString &, const QString &) {
    return {};
}

bool TDBDictionary::GetColumnFieldTypes(const QString &, const QString &, QStringList &,
                                        QList<TFieldType> &) {
    return false;
}

void TDBDictionary::SetConnection(TUniConnection *connection) {
    m_connection = connection;
    // The helper follows the provider. A null connection drops it, after which Helper throws.
    m_helper = connection ? TDBObjectFactory::CreateDBHelper(connection->ProviderName()) : nullptr;
}

QString TDBDictionary::GetProviderName() const {
    return m_connection ? m_connection->ProviderName() : QString();
}

bool TDBDictionary::SupportsSchemas() const {
    // Without a connection, schemas are assumed to be supported.
    return !m_connection || m_connection->Provider().HasSchemas();
}

QString TDBDictionary::GetDatabase() const {
    return m_connection ? m_connection->Database() : QString();
}

QString TDBDictionary::GetQualifiedName(const QString &schema, const QString &table) const {
    return Helper().QualifiedName(schema, table);
}

QString TDBDictionary::GetSelectAllSQL(const QString &schema, const QString &table) const {
    return QStringLiteral("select * from ") + GetQualifiedName(schema, table);
}

QString TDBDictionary::GetCountSQL(const QString &schema, const QString &table) const {
    // Like GetSelectAllSQL, this needs SetConnection first, through Helper.
    return QStringLiteral("select count(1) from ") + GetQualifiedName(schema, table);
}

QStringList TDBDictionary::GetFieldNames(const QString &schema, const QString &table) {
    // "where 1=0" returns no rows, so only the column description is fetched.
    const QString sql = GetSelectAllSQL(schema, table) + QStringLiteral(" where 1=0");
    QStringList names;
    try {
        TUniQuery query(m_connection);
        // The text holds names only: a ":" inside a quoted name marks no parameter.
        query.SetParamCheck(false);
        query.SetSQL(sql);
        // Forward-only, one fetch row and no record count keep the open cheap for a result that
        // holds no rows.
        query.SetUnidirectional(true);
        query.SetFetchRows(1);
        query.SetQueryRecCount(false);
        query.Open();
        names = query.FieldNames();
    } catch (const std::exception &) {
        // A table that cannot be read has no columns to offer; callers work on with none.
    }
    // Logged on success and failure alike; an empty list after a failure is logged the same way.
    TLog::Global().Info(QStringLiteral("TDBDictionary.GetFieldNames: ") + sql);
    return names;
}

void TDBDictionary::ReadColumns(const QString &schema, const QString &table, TTableInfo &tableInfo) {
    AddColumns(ReadMetaData(QStringLiteral("Columns"), TableRestrictions(schema, table)), MetaDataLayout(),
               ColumnsTypeRule(), tableInfo);
}

bool TDBDictionary::CanUseRecordCount(const QString &sql) const {
    // The decision is left to the provider's helper, which gets the connection and the statement.
    return Helper().CanUseRecordCount(m_connection, sql);
}

const TTypeTextRule &TDBDictionary::ColumnsTypeRule() {
    // Built once. char and nchar take a length, but only the variable-length types may show MAX.
    static const TTypeTextRule rule{
        {QStringLiteral("decimal"), QStringLiteral("numeric")},
        false,
        {QStringLiteral("varchar"), QStringLiteral("nvarchar"), QStringLiteral("varchar2"),
         QStringLiteral("nvarchar2"), QStringLiteral("vargraphic"), QStringLiteral("varbinary"),
         QStringLiteral("char"), QStringLiteral("nchar")},
        false,
        {QStringLiteral("varchar"), QStringLiteral("nvarchar"), QStringLiteral("varchar2"),
         QStringLiteral("nvarchar2"), QStringLiteral("vargraphic"), QStringLiteral("varbinary")},
        true};
    return rule;
}

const TTypeTextRule &TDBDictionary::FieldTypesTypeRule() {
    // MaxTypes is empty here, so a length of -1 is shown as (-1).
    static const TTypeTextRule rule{{QStringLiteral("decimal"), QStringLiteral("numeric")},
                                    false,
                                    {QStringLiteral("varchar"), QStringLiteral("nvarchar"),
                                     QStringLiteral("char"), QStringLiteral("nchar"),
                                     QStringLiteral("vargraphic"), QStringLiteral("varbinary")},
                                    false,
                                    {},
                                    true};
    return rule;
}

void TDBDictionary::AddColumns(const TCatalogRows &rows, const TColumnLayout &layout,
                               const TTypeTextRule &rule, TTableInfo &tableInfo) {
    // One row per column, appended to FieldNames in result order.
    const TColumnReader reader(rows, layout, rule);
    for (int row = 0; row < rows.Count(); ++row) {
        const QString column = reader.Name(row);
        tableInfo.FieldNames.append(column);
        tableInfo.FieldTypes.SetValue(column, reader.Type(row));
        tableInfo.NotNulls.SetValue(column, BoolToCompositeText(reader.NotNull(row)));
        // The layout decides whether each column also gets the kind "No" in IndexKinds.
        if (layout.IndexKindNo)
            tableInfo.IndexKinds.SetValue(column, QStringLiteral("No"));
        tableInfo.DefaultValues.SetValue(column, reader.Default(row));
    }
}

// Each named column must be in the result, or Column throws before any key is built.
QList<TForeignKey> TDBDictionary::ForeignKeys(const TCatalogRows &rows) {
    const int keyName = rows.Column(QStringLiteral("key_name"));
    const int column = rows.Column(QStringLiteral("column_name"));
    const int referencedSchema = rows.Column(QStringLiteral("referenced_schema"));
    const int referencedTable = rows.Column(QStringLiteral("referenced_table"));
    const int referencedColumn = rows.Column(QStringLiteral("referenced_column"));
    QList<TForeignKey> keys;
    for (int row = 0; row < rows.Count(); ++row) {
        // The rows of one key come together; a new name starts the next key.
        if (keys.isEmpty() || keys.last().Name != rows.Value(row, keyName)) {
            // Name, referenced schema and referenced table come from the first row of each key.
            // Rows (fk1, a), (fk1, b), (fk2, c) give fk1 with columns a and b, and fk2 with c.
            keys.append({rows.Value(row, keyName),
                         {},
                         rows.Value(row, referencedSchema),
                         rows.Value(row, referencedTable),
                         {}});
        }
        keys.last().Columns.append(rows.Value(row, column));
        keys.last().ReferencedColumns.append(rows.Value(row, referencedColumn));
    }
    return keys;
}

TNameValueList TDBDictionary::ColumnTypes(const TCatalogRows &rows, const TColumnLayout &layout,
                                          const TTypeTextRule &rule) {
    // Statements that read types alone have no nullability or default to find.
    const TColumnLayout typesOnly{layout.Name, layout.Type, layout.Precision, layout.Scale, layout.Length};
    const TColumnReader reader(rows, typesOnly, rule);
    // Case-insensitive names, so a lookup in another case still finds the type.
    TNameValueList types(TNameCase::Insensitive);
    for (int row = 0; row < rows.Count(); ++row)
        types.Add(reader.Name(row), reader.Type(row));
    return types;
}

const TDBHelper &TDBDictionary::Helper() const {
    if (!m_helper)
        throw Exception(QStringLiteral("TDBDictionary: SetConnection has not been called"));
    return *m_helper;
}

TCatalogRows TDBDictionary::ReadMetaData(const QString &kind, const TNameValueList &restrictions) {
    // The metadata query runs on the dictionary's connection, and the whole result is copied into
    // memory.
    TUniMetaData metaData(m_connection);
    metaData.SetMetaDataKind(kind);
    for (int i = 0; i < restrictions.Count(); ++i)
        metaData.SetRestriction(restrictions.Name(i), restrictions.Value(i));
    metaData.Open();
    return TCatalogRows::Read(metaData);
}

TNameValueList TDBDictionary::TableRestrictions(const QString &schema, const QString &table) const {
    TNameValueList restrictions;
    // Both restrictions are always added, even when the schema is empty.
    restrictions.Add(QStringLiteral("TABLE_SCHEMA"), AdjustName(schema));
    restrictions.Add(QStringLiteral("TABLE_NAME"), AdjustName(table));
    return restrictions;
}

void TDBDictionary::ReadTableColumns(const QString &schema, const QString &table, TTableInfo &tableInfo) {
    // GetTableInfo reads columns through this step, which here is ReadColumns.
    ReadColumns(schema, table, tableInfo);
}

std::unique_ptr<TTableInfo> TDBDictionary::NewTableInfo(const QString &schema, const QString &table) {
    // Only the names are filled; the reading steps add the rest.
    auto tableInfo = std::make_unique<TTableInfo>();
    tableInfo->SchemaName = schema;
    tableInfo->TableName = table;
    return tableInfo;
}

void TDBDictionary::LogTableStep(const QString &operation, const QString &schema, const QString &table) {
    // Message form "operation: schema.table".
    TLog::Global().Info(operation + QStringLiteral(": ") + schema + u'.' + table);
}

} // namespace tessaline
