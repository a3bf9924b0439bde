/*
 * Reads a statement's result through ODBC into blocks of rows bound column by column, and also
 * holds results built in memory. OpenCursor describes every column and PlanColumn picks its
 * storage, C type and slot size; the driver's capabilities then set how many rows a block holds
 * and which columns stay unbound, and BindColumns points the driver at the current block's
 * buffers. FetchBlock hands out queued blocks first, otherwise fetches into the current block, and
 * ReadLongValues then fetches, with SQLGetData, every value its slot could not hold and keeps it
 * in the block's overflow map. ReadAhead drains the cursor into the queue, binding a fresh block
 * for each fetch, and then detaches from the statement.
 */
#include "db/access/UOdbcResult.h"

#include "base/UException.h"
#include "db/access/UUniConnection.h"
#include "db/access/UUniProvider.h"

#include <algorithm>
#include <cstring>

namespace tessaline {

namespace {

// Slots of columns without a useful size hold this much; longer values are read whole.
constexpr qint64 InlineLength = 255;
// Declared sizes up to this get a slot of their own size.
constexpr qint64 MaxSlotLength = 4000;
// Rows of a block built in memory.
constexpr int MemoryBlockRows = 256;

// These types get the inline slot of InlineLength and are marked MayOverflow, so a longer value is
// read whole after the fetch.
bool IsLongType(TFieldType type) {
    switch (type) {
    case ftMemo:
    case ftWideMemo:
    case ftFmtMemo:
    case ftOraClob:
    case ftBlob:
    case ftOraBlob:
    case ftGraphic:
    case ftVariant:
        return true;
    default:
        return false;
    }
}

// For example, 50 declared characters give 50; a declared size of 0 or 10000, or any long type,
// gives 255.
qint64 TextSlotLength(qint64 declared, bool longType) {
    if (longType || declared <= 0 || declared > MaxSlotLength)
        return InlineLength;
    return declared;
}

// Chooses storage, C type and slot size of a described column.
void PlanColumn(TResultColumn &column, SQLSMALLINT sqlType, bool trustSizes, bool typedValues) {
    const bool longType = IsLongType(column.DataType);
    // The slot holds one SQLWCHAR more than the characters for the driver's terminator; 40
    // characters make 41 units.
    auto text = [&](TTextForm form, qint64 characters, bool mayOverflow) {
        column.Storage = TValueStorage::Text;
        column.TextForm = form;
        column.CType = SQL_C_WCHAR;
        column.ElementSize = static_cast<SQLLEN>((characters + 1) * sizeof(SQLWCHAR));
        column.MayOverflow = mayOverflow;
    };
    auto fixed = [&](TValueStorage storage, SQLSMALLINT cType, SQLLEN size) {
        column.Storage = storage;
        column.CType = cType;
        column.ElementSize = size;
    };
    // A number slot would get the driver's conversion of a value of another type; the text of a
    // number is exact (SQLite's driver makes a real's text before its double, too).
    auto number = [&](TValueStorage storage, SQLSMALLINT cType, SQLLEN size) {
        // typedValues comes from the provider's ValuesOfDeclaredType; without it a number is read
        // as up to 40 characters of text that may overflow.
        if (typedValues)
            fixed(storage, cType, size);
        else
            text(TTextForm::Plain, 40, true);
    };
    switch (column.DataType) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftLargeint:
    case ftShortint:
    case ftAutoInc:
        // Every integer is read at 64 bits: SQLite keeps 64-bit values in any integer column.
        number(TValueStorage::Integer, SQL_C_SBIGINT, sizeof(qint64));
        break;
    case ftBoolean:
        fixed(TValueStorage::Boolean, SQL_C_BIT, sizeof(SQLCHAR));
        break;
    case ftFloat:
    case ftSingle:
        number(TValueStorage::Float, SQL_C_DOUBLE, sizeof(double));
        break;
    case ftCurrency:
    case ftBCD:
    case ftFMTBcd: {
        // Decimals travel as text, never through a double: sign, point and a leading zero extra.
        const bool sized = column.Size > 0 && column.Size <= 100;
        text(TTextForm::Decimal, sized ? column.Size + 3 : 100, !trustSizes || !sized);
        break;
    }
    // A column that may hold any value is read as text: a driver's date structure would turn a
    // stored value that is no date into NULL without a word.
    case ftDate:
        if (typedValues)
            fixed(TValueStorage::Date, SQL_C_TYPE_DATE, sizeof(SQL_DATE_STRUCT));
        else
            text(TTextForm::Timestamp, 48, true);
        break;
    case ftDateTime:
    case ftTimeStamp:
        if (typedValues)
            fixed(TValueStorage::Timestamp, SQL_C_TYPE_TIMESTAMP, sizeof(SQL_TIMESTAMP_STRUCT));
        else
            text(TTextForm::Timestamp, 48, true);
        break;
    case ftTime:
        // As text, so that fractions of a second survive (the ODBC time structure has none).
        text(TTextForm::Time, 40, !trustSizes);
        break;
    case ftTimeStampOffset:
        text(TTextForm::TimestampOffset, 48, !trustSizes);
        break;
    case ftGuid:
        text(TTextForm::Guid, 40, !trustSizes);
        break;
    case ftBytes:
    case ftVarBytes:
    case ftBlob:
    case ftOraBlob:
    case ftGraphic: {
        // Up to 8000 declared bytes get a slot of exactly that size, so Size 16 gives 16 bytes;
        // long types and unknown or larger sizes get 255 bytes and may overflow.
        const bool sized = !longType && column.Size > 0 && column.Size <= 2 * MaxSlotLength;
        column.Storage = TValueStorage::Binary;
        column.CType = SQL_C_BINARY;
        column.ElementSize = static_cast<SQLLEN>(sized ? column.Size : InlineLength);
        column.MayOverflow = longType || !sized || !trustSizes;
        break;
    }
    default: {
        // A character may take two UTF-16 units, and some drivers count sizes in bytes.
        const qint64 length = TextSlotLength(column.Size, longType);
        // A column of 50 declared characters gets a slot of 100 characters; a column of 5000 gets
        // 255 and may overflow.
        const bool sized = !longType && column.Size > 0 && column.Size <= MaxSlotLength;
        text(TTextForm::Plain, sized ? 2 * length : length, longType || !sized || !trustSizes);
        break;
    }
    }
    // This is set from the driver's SQL type alone, whatever DataType was chosen.
    column.FixedChar = sqlType == SQL_CHAR || sqlType == SQL_WCHAR;
}

// The driver reports the length in bytes; it is turned into units and capped at 255 so the
// terminator's unit is never read. A failed call gives a null QString.
QString DescribeText(SQLHSTMT statement, SQLUSMALLINT column, SQLUSMALLINT field) {
    SQLWCHAR buffer[256] = {};
    SQLSMALLINT length = 0;
    if (!SQL_SUCCEEDED(SQLColAttributeW(statement, column, field, buffer, sizeof(buffer), &length, nullptr)))
        return QString();
    return FromSqlWCharBuffer(buffer, qMin<qsizetype>(length / qsizetype(sizeof(SQLWCHAR)), 255));
}

// Only wide text slots lose room to a terminator; binary and fixed slots are used to their last
// byte.
SQLLEN TerminatorSize(const TResultColumn &column) {
    return column.CType == SQL_C_WCHAR ? SQLLEN(sizeof(SQLWCHAR)) : 0;
}

} // namespace

// Every indicator starts as SQL_NULL_DATA, so a slot that nothing writes reads back as NULL;
// overflow values and RowCount are cleared as well.
void TResultBlock::Allocate(const std::vector<TResultColumn> &columns, int capacity) {
    m_capacity = capacity;
    m_data.assign(columns.size(), {});
    m_indicators.assign(columns.size(), {});
    m_elementSize.assign(columns.size(), 0);
    for (std::size_t i = 0; i < columns.size(); ++i) {
        m_elementSize[i] = columns[i].ElementSize;
        m_data[i].assign(std::size_t(columns[i].ElementSize) * std::size_t(capacity), 0);
        m_indicators[i].assign(std::size_t(capacity), SQL_NULL_DATA);
    }
    m_overflow.clear();
    RowCount = 0;
}

const QByteArray *TResultBlock::Overflow(int column, int row) const {
    if (m_overflow.empty())
        return nullptr;
    const auto found = m_overflow.find(Key(column, row));
    return found == m_overflow.end() ? nullptr : &found->second;
}

void TResultBlock::SetOverflow(int column, int row, QByteArray value) {
    m_overflow[Key(column, row)] = std::move(value);
}

// A result built in memory has no statement; its current block holds one row until FetchBlock
// swaps in a block from the queue.
TResultSet::TResultSet(std::vector<TResultColumn> columns) : m_columns(std::move(columns)) {
    m_current.Allocate(m_columns, 1);
    m_blockRows = MemoryBlockRows;
}

TResultSet::~TResultSet() {
    try {
        CloseCursor();
    } catch (...) {
        // Freeing a result never fails the caller.
    }
}

// Built through the private default constructor, so m_columns starts empty and is filled column by
// column below.
std::unique_ptr<TResultSet> TResultSet::OpenCursor(SQLHSTMT statement, const TUniConnection &connection,
                                                   int fetchRows, bool asText) {
    std::unique_ptr<TResultSet> result(new TResultSet());
    result->m_statement = statement;
    SQLSMALLINT count = 0;
    CheckOdbc(SQLNumResultCols(statement, &count), SQL_HANDLE_STMT, statement);
    const TUniProvider &provider = connection.Provider();
    const bool trustSizes = provider.TrustsColumnSizes();
    for (SQLUSMALLINT i = 1; i <= count; ++i) {
        SQLWCHAR name[512] = {};
        SQLSMALLINT nameLength = 0;
        SQLSMALLINT sqlType = 0;
        SQLULEN size = 0;
        SQLSMALLINT scale = 0;
        SQLSMALLINT nullable = SQL_NULLABLE_UNKNOWN;
        CheckOdbc(SQLDescribeColW(statement, i, name, 512, &nameLength, &sqlType, &size, &scale, &nullable),
                  SQL_HANDLE_STMT, statement);
        TResultColumn column;
        column.Name = FromSqlWCharBuffer(name, qMin<qsizetype>(nameLength, 511));
        column.TypeName = DescribeText(statement, i, SQL_DESC_TYPE_NAME);
        column.Size = static_cast<qint64>(size);
        column.Scale = scale;
        column.Nullable = nullable != SQL_NO_NULLS;
        // With asText the provider's type mapping is skipped, and sizes are not trusted either, so
        // every such column may overflow.
        column.DataType = asText
                              ? ftWideString
                              : provider.FieldTypeOf({column.TypeName, sqlType, column.Size, column.Scale});
        PlanColumn(column, sqlType, trustSizes && !asText, provider.ValuesOfDeclaredType());
        result->m_columns.push_back(column);
    }

    // Blocks of rows need a driver that can read a long value of any row of the block again;
    // without that, rows come one at a time and long values are read with SQLGetData.
    const TDriverCapabilities &caps = connection.Capabilities();
    const bool anyOverflow = std::any_of(result->m_columns.begin(), result->m_columns.end(),
                                         [](const TResultColumn &c) { return c.MayOverflow; });
    // For example, fetchRows 0 becomes 1 and 100000 becomes 65535; any overflowing column on a
    // driver lacking GetDataBound or GetDataBlock forces one row per block.
    int rows = std::clamp(fetchRows, 1, 65535);
    if (anyOverflow && !(caps.GetDataBound && caps.GetDataBlock))
        rows = 1;
    // Without GetDataBound every overflowing column is unbound; without GetDataAnyColumn every
    // column after the first overflowing one is unbound too. For columns A fixed, B overflowing, C
    // fixed, that leaves only A bound, or A and C when any column may be read.
    if (anyOverflow && !caps.GetDataBound) {
        bool unbindRest = false;
        for (TResultColumn &column : result->m_columns) {
            unbindRest = unbindRest || (column.MayOverflow && !caps.GetDataAnyColumn);
            column.Bound = !(column.MayOverflow || unbindRest);
        }
    }
    result->m_blockRows = rows;
    result->BindColumns();
    return result;
}

// The driver writes into m_current's buffers, m_fetched and m_rowStatus, so while the columns are
// bound m_current must not be replaced without binding again.
void TResultSet::BindColumns() {
    m_current.Allocate(m_columns, m_blockRows);
    m_rowStatus.assign(std::size_t(m_blockRows), SQL_ROW_SUCCESS);
    SQLHSTMT statement = m_statement;
    CheckOdbc(SQLSetStmtAttrW(statement, SQL_ATTR_ROW_BIND_TYPE,
                              reinterpret_cast<SQLPOINTER>(SQL_BIND_BY_COLUMN), 0),
              SQL_HANDLE_STMT, statement);
    CheckOdbc(SQLSetStmtAttrW(statement, SQL_ATTR_ROW_ARRAY_SIZE,
                              reinterpret_cast<SQLPOINTER>(SQLULEN(m_blockRows)), 0),
              SQL_HANDLE_STMT, statement);
    CheckOdbc(SQLSetStmtAttrW(statement, SQL_ATTR_ROWS_FETCHED_PTR, &m_fetched, 0), SQL_HANDLE_STMT,
              statement);
    CheckOdbc(SQLSetStmtAttrW(statement, SQL_ATTR_ROW_STATUS_PTR, m_rowStatus.data(), 0), SQL_HANDLE_STMT,
              statement);
    for (std::size_t i = 0; i < m_columns.size(); ++i) {
        const TResultColumn &column = m_columns[i];
        // Unbound columns are read after each fetch by ReadLongValues.
        if (!column.Bound)
            continue;
        CheckOdbc(SQLBindCol(statement, SQLUSMALLINT(i + 1), column.CType, m_current.Data(int(i)),
                             column.ElementSize, m_current.Indicators(int(i))),
                  SQL_HANDLE_STMT, statement);
    }
}

// m_statement is cleared first so that CloseCursor and FetchBlock treat the result as detached;
// the attributes pointing into this object are reset so the statement no longer writes into it.
// Return codes are ignored and the cursor stays open.
void TResultSet::Detach() {
    if (m_statement == SQL_NULL_HSTMT)
        return;
    SQLHSTMT statement = m_statement;
    m_statement = SQL_NULL_HSTMT;
    SQLFreeStmt(statement, SQL_UNBIND);
    SQLSetStmtAttrW(statement, SQL_ATTR_ROWS_FETCHED_PTR, nullptr, 0);
    SQLSetStmtAttrW(statement, SQL_ATTR_ROW_STATUS_PTR, nullptr, 0);
    SQLSetStmtAttrW(statement, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(SQLULEN(1)), 0);
}

void TResultSet::CloseCursor() {
    if (m_statement == SQL_NULL_HSTMT)
        return;
    SQLHSTMT statement = m_statement;
    Detach();
    SQLFreeStmt(statement, SQL_CLOSE);
}

// A queued block is swapped into m_current and its rows are counted only now.
bool TResultSet::FetchBlock() {
    if (!m_queue.empty()) {
        std::swap(m_current, m_queue.front());
        m_queue.pop_front();
        m_rowsRead += m_current.RowCount;
        return true;
    }
    m_current.RowCount = 0;
    // A detached or finished result stays at its end: RowCount is 0 and every later call returns
    // false.
    if (m_statement == SQL_NULL_HSTMT || m_atEnd) {
        m_atEnd = true;
        return false;
    }
    // The overflow values of the previous rows would otherwise be taken for values of the new
    // ones.
    m_current.ClearOverflow();
    m_fetched = 0;
    const SQLRETURN rc = SQLFetch(m_statement);
    if (rc == SQL_NO_DATA) {
        m_atEnd = true;
        if (!m_keepCursorAtEnd)
            CloseCursor();
        return false;
    }
    CheckOdbc(rc, SQL_HANDLE_STMT, m_statement);
    const int rows = int(m_fetched);
    // A row that failed is turned into the statement's error through CheckOdbc, even when SQLFetch
    // itself succeeded.
    for (int row = 0; row < rows; ++row) {
        if (m_rowStatus[std::size_t(row)] == SQL_ROW_ERROR)
            CheckOdbc(SQL_ERROR, SQL_HANDLE_STMT, m_statement);
    }
    m_current.RowCount = rows;
    if (rows > 0)
        ReadLongValues();
    m_rowsRead += rows;
    // A successful fetch of no rows is not the end; the next block is fetched.
    if (rows == 0)
        return FetchBlock();
    return true;
}

// An unbound column only exists with one row per block, so it is read into row 0: fixed values
// straight into the slot, text and binary whole into the overflow map with the byte count as
// indicator. A bound column that may overflow is read again only where the driver reported more
// than the slot holds, or no total.
void TResultSet::ReadLongValues() {
    const int rows = m_current.RowCount;
    for (std::size_t c = 0; c < m_columns.size(); ++c) {
        const TResultColumn &column = m_columns[c];
        const int col = int(c);
        if (!column.Bound) {
            // Rows come one at a time here; the whole value goes to the slot or beside it.
            if (column.Storage != TValueStorage::Text && column.Storage != TValueStorage::Binary) {
                CheckOdbc(SQLGetData(m_statement, SQLUSMALLINT(c + 1), column.CType, m_current.Slot(col, 0),
                                     column.ElementSize, &m_current.Indicator(col, 0)),
                          SQL_HANDLE_STMT, m_statement);
                continue;
            }
            const std::optional<QByteArray> value = GetWholeValue(col);
            if (!value) {
                m_current.Indicator(col, 0) = SQL_NULL_DATA;
                continue;
            }
            m_current.Indicator(col, 0) = value->size();
            m_current.SetOverflow(col, 0, *value);
            continue;
        }
        if (!column.MayOverflow)
            continue;
        // For example, a wide text slot of 512 bytes keeps 510 bytes of value; an indicator of 600
        // or SQL_NO_TOTAL means the value was cut.
        const SQLLEN room = column.ElementSize - TerminatorSize(column);
        for (int row = 0; row < rows; ++row) {
            const SQLLEN indicator = m_current.Indicator(col, row);
            if (indicator == SQL_NULL_DATA || (indicator != SQL_NO_TOTAL && indicator <= room))
                continue;
            // SQLGetData reads from the row the cursor stands on, so in a block of several rows
            // the cursor is first moved to this 1-based row.
            if (m_blockRows > 1)
                CheckOdbc(SQLSetPos(m_statement, SQLSETPOSIROW(row + 1), SQL_POSITION, SQL_LOCK_NO_CHANGE),
                          SQL_HANDLE_STMT, m_statement);
            const std::optional<QByteArray> value = GetWholeValue(col);
            if (!value) {
                m_current.Indicator(col, row) = SQL_NULL_DATA;
                continue;
            }
            m_current.Indicator(col, row) = value->size();
            m_current.SetOverflow(col, row, *value);
        }
    }
}

// The value is read in chunks of at least 64 KiB. For wide text of 100000 bytes with 2-byte units,
// the first call fills 65536 bytes and keeps 65534; the next asks for max(34468, 65536) and gets
// the remaining 34466, giving 100000 bytes.
std::optional<QByteArray> TResultSet::GetWholeValue(int column) {
    const TResultColumn &info = m_columns[std::size_t(column)];
    const SQLLEN terminator = TerminatorSize(info);
    QByteArray value;
    SQLLEN chunk = 64 * 1024;
    for (bool first = true;; first = false) {
        const qsizetype start = value.size();
        value.resize(start + chunk);
        SQLLEN indicator = 0;
        const SQLRETURN rc = SQLGetData(m_statement, SQLUSMALLINT(column + 1), info.CType,
                                        value.data() + start, chunk, &indicator);
        // This comes after a chunk ended exactly at the value's end; the empty chunk is dropped.
        // On the first call it yields an empty value, not NULL.
        if (rc == SQL_NO_DATA) {
            value.resize(start);
            break;
        }
        CheckOdbc(rc, SQL_HANDLE_STMT, m_statement);
        // NULL is only reported by the first call; later calls continue a value that was not NULL.
        if (first && indicator == SQL_NULL_DATA)
            return std::nullopt;
        if (indicator != SQL_NO_TOTAL && indicator <= chunk - terminator) {
            value.resize(start + indicator);
            break;
        }
        // The chunk is full: keep it without its terminator and read on, in one piece when the
        // driver tells how much is left.
        value.resize(start + chunk - terminator);
        if (indicator != SQL_NO_TOTAL)
            chunk = indicator - (chunk - terminator) + terminator;
        chunk = std::max<SQLLEN>(chunk, 64 * 1024);
    }
    return value;
}

// Keeping the cursor at end stops FetchBlock from closing it, so closeCursor alone decides. The
// saved current block is restored afterwards, and on an error the blocks already read are dropped
// before the exception goes on.
void TResultSet::ReadAhead(bool closeCursor) {
    if (m_statement == SQL_NULL_HSTMT)
        return;
    SQLHSTMT statement = m_statement;
    TResultBlock current = std::move(m_current);
    const bool keep = m_keepCursorAtEnd;
    m_keepCursorAtEnd = true;
    std::deque<TResultBlock> read;
    try {
        for (;;) {
            // The columns are bound to the current block, so every block read ahead gets its own.
            m_current = TResultBlock();
            BindColumns();
            if (!FetchBlock())
                break;
            // Counted again when the block becomes current.
            m_rowsRead -= m_current.RowCount;
            read.push_back(std::move(m_current));
        }
    } catch (...) {
        m_keepCursorAtEnd = keep;
        m_current = std::move(current);
        Detach();
        throw;
    }
    m_keepCursorAtEnd = keep;
    m_current = std::move(current);
    Detach();
    if (closeCursor)
        SQLFreeStmt(statement, SQL_CLOSE);
    for (TResultBlock &block : read)
        m_queue.push_back(std::move(block));
}

// A new block of 256 rows is added when the queue is empty or its last block is full; the new
// row's index is the block's old RowCount.
std::pair<TResultBlock *, int> TResultSet::AddRow() {
    if (m_queue.empty() || m_queue.back().RowCount == m_queue.back().Capacity()) {
        m_queue.emplace_back();
        m_queue.back().Allocate(m_columns, MemoryBlockRows);
    }
    TResultBlock &block = m_queue.back();
    return {&block, block.RowCount++};
}

// The text goes whole into the overflow map and the slot is left untouched; "abc" gets an
// indicator of 3 units' bytes.
void TResultSet::SetText(TResultBlock &block, int column, int row, const QString &text) {
    const qsizetype bytes = text.size() * qsizetype(sizeof(SQLWCHAR));
    block.Indicator(column, row) = bytes;
    block.SetOverflow(column, row, QByteArray(reinterpret_cast<const char *>(text.utf16()), bytes));
}

// The slot must hold 8 bytes, as an Integer column planned with typed values does.
void TResultSet::SetInteger(TResultBlock &block, int column, int row, qint64 value) {
    std::memcpy(block.Slot(column, row), &value, sizeof(value));
    block.Indicator(column, row) = sizeof(value);
}

void TResultSet::SetNull(TResultBlock &block, int column, int row) {
    block.Indicator(column, row) = SQL_NULL_DATA;
}

} // namespace tessaline
