/*
 * Produces the rows of TUniMetaData by running one ODBC catalog function per kind (SQLTablesW,
 * SQLColumnsW or SQLStatisticsW) on a new statement handle. Restrictions become TArgument values,
 * which are escaped as patterns where the function takes patterns. The driver's rows are read as
 * text through TCatalogReader. Each row is then reshaped into fixed columns of a TRows result
 * built in memory, with sizes, precision and defaults made uniform across drivers by SplitTypeName
 * and the type classifiers. Open ends by handing that result to SetResult.
 */
#include "db/access/UUniMetaData.h"

#include "base/UException.h"
#include "db/access/UOdbc.h"
#include "db/access/UOdbcResult.h"
#include "db/access/UUniConnection.h"

#include <functional>
#include <vector>

namespace tessaline {

namespace {

// Reads the rows of a catalog function's result, every value as text: some drivers convert the
// numbers of their catalog results to nothing but text correctly.
class TCatalogReader : public TUniDataSet {
public:
    // The cursor is opened in the constructor, so the catalog function must already have run on
    // the statement before a reader is made.
    TCatalogReader(SQLHSTMT statement, TUniConnection &connection) : TUniDataSet(nullptr) {
        SetResult(TResultSet::OpenCursor(statement, connection, 100, true));
    }
    // Catalog results have fixed column positions, counted from 1.
    const TUniField &Column(int number) const { return Fields(number - 1); }
};

// Describes one column of the in-memory result: integers as 64-bit values (SQL_C_SBIGINT, 8-byte
// elements), and everything else as wide text whose element holds a single SQLWCHAR.
TResultColumn MemoryColumn(const QString &name, bool integer) {
    TResultColumn column;
    column.Name = name;
    column.DataType = integer ? ftInteger : ftWideString;
    column.Storage = integer ? TValueStorage::Integer : TValueStorage::Text;
    column.CType = integer ? SQL_C_SBIGINT : SQL_C_WCHAR;
    // Texts are kept whole beside the block.
    column.ElementSize = integer ? SQLLEN(sizeof(qint64)) : SQLLEN(sizeof(SQLWCHAR));
    return column;
}

TResultColumn TextColumn(const QString &name) {
    return MemoryColumn(name, false);
}

TResultColumn IntegerColumn(const QString &name) {
    return MemoryColumn(name, true);
}

// Builds the rows of a metadata result in memory.
class TRows {
public:
    // Take moves the result out, so it is called once, after the last row has been written.
    explicit TRows(std::vector<TResultColumn> columns)
        : m_result(std::make_unique<TResultSet>(std::move(columns))) {}

    // Every setter writes into the row that was last added here, so NewRow has to come before the
    // first value of each row; m_row starts with a null block.
    void NewRow() { m_row = m_result->AddRow(); }
    // A NULL catalog value stays NULL instead of becoming an empty text.
    void Text(int column, const TUniField &field) {
        if (field.IsNull())
            TResultSet::SetNull(*m_row.first, column, m_row.second);
        else
            TResultSet::SetText(*m_row.first, column, m_row.second, field.AsString());
    }
    void Text(int column, const QString &text) {
        TResultSet::SetText(*m_row.first, column, m_row.second, text);
    }
    void Integer(int column, qint64 value) {
        TResultSet::SetInteger(*m_row.first, column, m_row.second, value);
    }
    void Null(int column) { TResultSet::SetNull(*m_row.first, column, m_row.second); }
    std::unique_ptr<TResultSet> Take() { return std::move(m_result); }

private:
    std::unique_ptr<TResultSet> m_result;
    // The block and the row index within it, as AddRow returned them for the current row.
    std::pair<TResultBlock *, int> m_row{nullptr, 0};
};

// An argument of a catalog function: null restricts nothing.
class TArgument {
public:
    // An empty value leaves m_set false, so Text gives null and Length gives 0, and the catalog
    // function is not narrowed by this argument. With the escape "\", the pattern "my_tab" becomes
    // "my\_tab". The escape itself is doubled first, so the escapes added by the next two
    // replacements are not doubled again.
    TArgument(const QString &value, const QString &escape, bool pattern) {
        if (value.isEmpty())
            return;
        m_value = value;
        // Pattern arguments take "_" and "%" as wildcards; names are meant literally.
        if (pattern && !escape.isEmpty()) {
            m_value.replace(escape, escape + escape);
            m_value.replace(QStringLiteral("_"), escape + QStringLiteral("_"));
            m_value.replace(QStringLiteral("%"), escape + QStringLiteral("%"));
        }
        m_set = true;
    }
    SQLWCHAR *Text() const { return m_set ? const_cast<SQLWCHAR *>(ToSqlWChar(m_value)) : nullptr; }
    // The length is m_value's count of UTF-16 units, narrowed to SQLSMALLINT.
    SQLSMALLINT Length() const { return m_set ? SQLSMALLINT(m_value.size()) : 0; }

private:
    QString m_value;
    bool m_set = false;
};

// A type name as drivers report it, which may carry the declared size ("varchar(10)",
// "numeric(12,2)") or, for SQL Server's identity columns, the word "identity".
struct TTypeName {
    QString Name;
    // True only when the first number in the parentheses parsed; Size and Scale then hold the
    // declared values, and Scale is 0 when only one number was given.
    bool HasSize = false;
    qint64 Size = 0;
    qint64 Scale = 0;
};

// "numeric(12,2)" gives Name "numeric", Size 12 and Scale 2. "int identity" loses its last 9
// characters (" identity") and becomes "int". "varchar(max)" gives "varchar" with HasSize false,
// because "max" is no number; the parentheses are still removed.
TTypeName SplitTypeName(const QString &text) {
    TTypeName type;
    type.Name = text.trimmed();
    if (type.Name.endsWith(QStringLiteral(" identity"), Qt::CaseInsensitive))
        type.Name.chop(9);
    const qsizetype open = type.Name.indexOf(u'(');
    const qsizetype close = type.Name.lastIndexOf(u')');
    // open > 0 requires some name before the parenthesis, so a text that starts with "(" is left
    // whole.
    if (open > 0 && close > open) {
        const QStringList numbers = type.Name.mid(open + 1, close - open - 1).split(u',');
        bool ok = false;
        const qint64 size = numbers.value(0).trimmed().toLongLong(&ok);
        if (ok) {
            type.HasSize = true;
            type.Size = size;
            if (numbers.size() > 1)
                type.Scale = numbers[1].trimmed().toLongLong();
        }
        // Text after the closing parenthesis is kept, so "decimal(5) unsigned" becomes "decimal
        // unsigned".
        type.Name = (type.Name.left(open) + type.Name.mid(close + 1)).trimmed();
    }
    return type;
}

// Only these types get a DATA_LENGTH; every other type gets NULL in that column.
bool IsTextOrBinaryType(int sqlType) {
    switch (sqlType) {
    case SQL_CHAR:
    case SQL_VARCHAR:
    case SQL_LONGVARCHAR:
    case SQL_WCHAR:
    case SQL_WVARCHAR:
    case SQL_WLONGVARCHAR:
    case SQL_BINARY:
    case SQL_VARBINARY:
    case SQL_LONGVARBINARY:
        return true;
    default:
        return false;
    }
}

// Types whose size 0 means no limit.
bool IsVariableType(int sqlType) {
    return sqlType == SQL_VARCHAR || sqlType == SQL_WVARCHAR || sqlType == SQL_VARBINARY ||
           sqlType == SQL_LONGVARCHAR || sqlType == SQL_WLONGVARCHAR || sqlType == SQL_LONGVARBINARY;
}

// Integer types report DATA_SCALE 0 even when the driver gives no scale.
bool IsIntegerType(int sqlType) {
    return sqlType == SQL_TINYINT || sqlType == SQL_SMALLINT || sqlType == SQL_INTEGER ||
           sqlType == SQL_BIGINT;
}

// Only these types get DATA_PRECISION, and a DATA_SCALE taken from the size and scale.
bool IsNumericType(int sqlType) {
    switch (sqlType) {
    case SQL_DECIMAL:
    case SQL_NUMERIC:
    case SQL_TINYINT:
    case SQL_SMALLINT:
    case SQL_INTEGER:
    case SQL_BIGINT:
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE:
        return true;
    default:
        return false;
    }
}

} // namespace

TUniMetaData::TUniMetaData(TUniConnection *connection) : TUniDataSet(connection) {}

// Close comes first, so the previous result is dropped. The connection is made before the
// statement handle is allocated from it.
void TUniMetaData::Open() {
    Close();
    TUniConnection *connection = Connection();
    if (!connection)
        throw Exception(QStringLiteral("TUniMetaData: no connection"));
    connection->Connect();
    connection->BeforeStatement(this);
    const TDriverCapabilities &caps = connection->Capabilities();
    // The driver's escape for pattern arguments. When it is empty, the wildcards in names are
    // passed on unchanged.
    const QString escape = caps.SearchPatternEscape;
    // A driver without catalogs would find nothing under a catalog's name.
    const TArgument catalog(caps.Catalogs ? Restriction(QStringLiteral("TABLE_CATALOG")) : QString(), escape,
                            false);
    const QString schemaName = Restriction(QStringLiteral("TABLE_SCHEMA"));
    const QString tableName = Restriction(QStringLiteral("TABLE_NAME"));
    // Schema and table are passed in two forms. SQLTablesW and SQLColumnsW take them as escaped
    // patterns. SQLStatisticsW takes plain names.
    const TArgument schemaPattern(schemaName, escape, true);
    const TArgument tablePattern(tableName, escape, true);
    const TArgument schema(schemaName, escape, false);
    const TArgument table(tableName, escape, false);

    // The handle is local to this call, and every row is copied into the in-memory result before
    // it goes out of scope.
    TOdbcHandle statement;
    statement.Allocate(SQL_HANDLE_STMT, static_cast<SQLHDBC>(connection->OdbcHandle()));
    const SQLHSTMT handle = statement.Get();
    // Kinds match trimmed and lower-cased, so " Columns " selects the columns branch.
    const QString kind = m_kind.trimmed().toLower();
    std::unique_ptr<TResultSet> result;

    if (kind == u"tables") {
        // "TABLE, VIEW" becomes 'TABLE','VIEW'. An empty restriction yields an empty list and so a
        // null argument, which lists every table type.
        QString types = Restriction(QStringLiteral("TABLE_TYPE"));
        QStringList quoted;
        for (const QString &type : types.split(u',', Qt::SkipEmptyParts))
            quoted.append(u'\'' + type.trimmed() + u'\'');
        const TArgument typeList(quoted.join(u','), QString(), false);
        CheckOdbc(SQLTablesW(handle, catalog.Text(), catalog.Length(), schemaPattern.Text(),
                             schemaPattern.Length(), tablePattern.Text(), tablePattern.Length(),
                             typeList.Text(), typeList.Length()),
                  SQL_HANDLE_STMT, handle);
        TCatalogReader reader(handle, *connection);
        TRows rows({TextColumn(QStringLiteral("TABLE_CATALOG")), TextColumn(QStringLiteral("TABLE_SCHEMA")),
                    TextColumn(QStringLiteral("TABLE_NAME")), TextColumn(QStringLiteral("TABLE_TYPE"))});
        for (; !reader.Eof(); reader.Next()) {
            rows.NewRow();
            // The first four catalog columns are the catalog, schema, table name and table type,
            // in the same order as the result's columns.
            for (int i = 0; i < 4; ++i)
                rows.Text(i, reader.Column(i + 1));
        }
        result = rows.Take();
    } else if (kind == u"columns") {
        CheckOdbc(SQLColumnsW(handle, catalog.Text(), catalog.Length(), schemaPattern.Text(),
                              schemaPattern.Length(), tablePattern.Text(), tablePattern.Length(), nullptr, 0),
                  SQL_HANDLE_STMT, handle);
        TCatalogReader reader(handle, *connection);
        TRows rows({TextColumn(QStringLiteral("TABLE_CATALOG")), TextColumn(QStringLiteral("TABLE_SCHEMA")),
                    TextColumn(QStringLiteral("TABLE_NAME")), TextColumn(QStringLiteral("COLUMN_NAME")),
                    IntegerColumn(QStringLiteral("POSITION")), TextColumn(QStringLiteral("DATA_TYPE")),
                    IntegerColumn(QStringLiteral("DATA_LENGTH")),
                    IntegerColumn(QStringLiteral("DATA_PRECISION")),
                    IntegerColumn(QStringLiteral("DATA_SCALE")), IntegerColumn(QStringLiteral("NULLABLE")),
                    TextColumn(QStringLiteral("DEFAULT_VALUE"))});
        for (; !reader.Eof(); reader.Next()) {
            rows.NewRow();
            for (int i = 0; i < 4; ++i)
                rows.Text(i, reader.Column(i + 1));
            // Catalog column 17 is ORDINAL_POSITION, 6 is TYPE_NAME, 5 is the SQL type code, 7 is
            // COLUMN_SIZE and 9 is DECIMAL_DIGITS.
            rows.Integer(4, reader.Column(17).AsLargeInt());
            const TTypeName type = SplitTypeName(reader.Column(6).AsString());
            rows.Text(5, type.Name);
            const int sqlType = reader.Column(5).AsInteger();
            // The size declared in the type name wins over the driver's column size.
            const TUniField &sizeField = reader.Column(7);
            const TUniField &scaleField = reader.Column(9);
            const bool hasSize = type.HasSize || !sizeField.IsNull();
            const qint64 size = type.HasSize ? type.Size : sizeField.AsLargeInt();
            // A declared size also counts as a declared scale, so "decimal(5)" reports scale 0
            // rather than the driver's value.
            const bool hasScale = type.HasSize || !scaleField.IsNull();
            const qint64 scale = type.HasSize ? type.Scale : scaleField.AsLargeInt();
            // "nvarchar(max)" declares no size, so the driver's column size is used. A size of 0
            // for a variable type then becomes DATA_LENGTH -1, while "varchar(10)" gives 10.
            if (IsTextOrBinaryType(sqlType) && hasSize)
                rows.Integer(6, size == 0 && IsVariableType(sqlType) ? -1 : size);
            else
                rows.Null(6);
            if (IsNumericType(sqlType) && hasSize)
                rows.Integer(7, size);
            else
                rows.Null(7);
            if (IsIntegerType(sqlType))
                rows.Integer(8, 0);
            else if (IsNumericType(sqlType) && hasScale)
                rows.Integer(8, scale);
            else
                rows.Null(8);
            // Catalog column 11 is NULLABLE. Any value other than SQL_NO_NULLS, the unknown case
            // included, counts as nullable (1).
            rows.Integer(9, reader.Column(11).AsLargeInt() == SQL_NO_NULLS ? 0 : 1);
            // A default of NULL is no default; some drivers say it as text.
            const TUniField &defaultValue = reader.Column(13);
            // Catalog column 13 holds the column's default text.
            if (defaultValue.AsString().compare(u"NULL", Qt::CaseInsensitive) == 0)
                rows.Null(10);
            else
                rows.Text(10, defaultValue);
        }
        result = rows.Take();
    } else if (kind == u"indexes" || kind == u"indexcolumns") {
        // SQLStatisticsW takes a table name rather than a pattern, so this restriction is required
        // here.
        if (tableName.isEmpty())
            throw Exception(
                QStringLiteral("TUniMetaData: the kind \"%1\" needs the restriction TABLE_NAME").arg(m_kind));
        // SQL_INDEX_ALL lists non-unique indexes as well. SQL_QUICK accepts the cardinality
        // figures the server already has instead of asking for fresh ones.
        CheckOdbc(SQLStatisticsW(handle, catalog.Text(), catalog.Length(), schema.Text(), schema.Length(),
                                 table.Text(), table.Length(), SQL_INDEX_ALL, SQL_QUICK),
                  SQL_HANDLE_STMT, handle);
        TCatalogReader reader(handle, *connection);
        const bool columns = kind == u"indexcolumns";
        const QString indexName = Restriction(QStringLiteral("INDEX_NAME"));
        std::vector<TResultColumn> layout = {
            TextColumn(QStringLiteral("TABLE_CATALOG")), TextColumn(QStringLiteral("TABLE_SCHEMA")),
            TextColumn(QStringLiteral("TABLE_NAME")), TextColumn(QStringLiteral("INDEX_NAME"))};
        if (columns) {
            layout.push_back(TextColumn(QStringLiteral("COLUMN_NAME")));
            layout.push_back(IntegerColumn(QStringLiteral("COLUMN_POSITION")));
            layout.push_back(TextColumn(QStringLiteral("SORT_ORDER")));
        } else {
            layout.push_back(IntegerColumn(QStringLiteral("UNIQUE")));
        }
        TRows rows(std::move(layout));
        // Index names already written, compared case-sensitively. For the kind indexes, only the
        // first row of each index is kept, because the catalog returns one row per index column.
        QStringList seen;
        for (; !reader.Eof(); reader.Next()) {
            // The table's own statistics row names no index.
            if (reader.Column(7).AsInteger() == SQL_TABLE_STAT || reader.Column(6).IsNull())
                continue;
            // Catalog column 6 is INDEX_NAME, 7 is TYPE, 8 is the column's ORDINAL_POSITION, 9 is
            // COLUMN_NAME and 10 is ASC_OR_DESC.
            const QString index = reader.Column(6).AsString();
            // The INDEX_NAME restriction is applied here, ignoring case, because the catalog
            // function has no argument for it.
            if (!indexName.isEmpty() && index.compare(indexName, Qt::CaseInsensitive) != 0)
                continue;
            if (!columns && seen.contains(index))
                continue;
            seen.append(index);
            rows.NewRow();
            for (int i = 0; i < 3; ++i)
                rows.Text(i, reader.Column(i + 1));
            rows.Text(3, index);
            if (columns) {
                rows.Text(4, reader.Column(9));
                rows.Integer(5, reader.Column(8).AsLargeInt());
                // Any sort order that does not start with "D" reads as ASC.
                rows.Text(6, reader.Column(10).AsString().startsWith(u'D', Qt::CaseInsensitive)
                                 ? QStringLiteral("DESC")
                                 : QStringLiteral("ASC"));
            } else {
                // Catalog column 4 is NON_UNIQUE, so a 0 there gives UNIQUE 1.
                rows.Integer(4, reader.Column(4).AsLargeInt() == 0 ? 1 : 0);
            }
        }
        result = rows.Take();
    } else {
        throw Exception(QStringLiteral("TUniMetaData: unknown kind \"%1\"").arg(m_kind));
    }
    // Only a complete result reaches SetResult. An exception in any branch leaves the data set
    // closed, since Close ran at the start.
    SetResult(std::move(result));
}

} // namespace tessaline
