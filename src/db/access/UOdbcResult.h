#pragma once

// Results of statements as the access layer keeps them: blocks of rows fetched from a driver, or
// built in memory. Only .cpp files of src/db/access include this header.

#include "db/access/UFieldTypes.h"
#include "db/access/UOdbc.h"

#include <deque>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include <QByteArray>
#include <QString>

namespace tessaline {

class TUniConnection;

//! How the values of a column sit in a block.
enum class TValueStorage { Integer, Float, Boolean, Date, Timestamp, Text, Binary };

//! How a value kept as text reads back.
enum class TTextForm { Plain, Decimal, Guid, Time, Timestamp, TimestampOffset };

//! One column of a result and how it is fetched.
struct TResultColumn {
    QString Name;
    TFieldType DataType = ftUnknown;
    QString TypeName;
    qint64 Size = 0;
    int Scale = 0;
    bool Nullable = true;
    bool FixedChar = false;

    TValueStorage Storage = TValueStorage::Text;
    TTextForm TextForm = TTextForm::Plain;
    SQLSMALLINT CType = SQL_C_WCHAR;
    //! Bytes of one row's slot, a text's terminator included.
    SQLLEN ElementSize = 0;
    //! Bound to the block; otherwise read row by row with SQLGetData.
    bool Bound = true;
    //! A value may be longer than its slot; it is then read whole and kept beside the block.
    bool MayOverflow = false;
};

//! Up to Capacity rows of a result: one buffer per column with a slot per row, an indicator per
//! slot, and the whole value of every slot that was too small for it.
class TResultBlock {
public:
    void Allocate(const std::vector<TResultColumn> &columns, int capacity);
    int Capacity() const { return m_capacity; }

    char *Slot(int column, int row) { return m_data[column].data() + row * m_elementSize[column]; }
    const char *Slot(int column, int row) const {
        return m_data[column].data() + row * m_elementSize[column];
    }
    SQLLEN &Indicator(int column, int row) { return m_indicators[column][row]; }
    SQLLEN Indicator(int column, int row) const { return m_indicators[column][row]; }
    char *Data(int column) { return m_data[column].data(); }
    SQLLEN *Indicators(int column) { return m_indicators[column].data(); }

    const QByteArray *Overflow(int column, int row) const;
    void SetOverflow(int column, int row, QByteArray value);
    void ClearOverflow() { m_overflow.clear(); }

    int RowCount = 0;

private:
    qint64 Key(int column, int row) const { return qint64(row) * qint64(m_elementSize.size()) + column; }

    int m_capacity = 0;
    std::vector<std::vector<char>> m_data;
    std::vector<std::vector<SQLLEN>> m_indicators;
    std::vector<SQLLEN> m_elementSize;
    std::unordered_map<qint64, QByteArray> m_overflow;
};

//! One result: the columns and the block of the current rows. A live result fetches blocks from
//! the statement's cursor; blocks read ahead (or built in memory) wait in a queue.
class TResultSet {
public:
    //! The result the statement's cursor stands on; binds its columns for blocks of fetchRows
    //! rows (fewer where the driver cannot fetch long values from a block). With asText every
    //! column is read as text.
    static std::unique_ptr<TResultSet> OpenCursor(SQLHSTMT statement, const TUniConnection &connection,
                                                  int fetchRows, bool asText = false);
    //! A result built in memory with AddRow.
    explicit TResultSet(std::vector<TResultColumn> columns);
    TResultSet(const TResultSet &) = delete;
    TResultSet &operator=(const TResultSet &) = delete;
    ~TResultSet();

    const std::vector<TResultColumn> &Columns() const { return m_columns; }
    const TResultBlock &Current() const { return m_current; }
    //! Rows per block of the cursor.
    int BlockRows() const { return m_blockRows; }

    //! Replaces the current block by the next one; false at the end of the result (the cursor is
    //! then closed, unless KeepCursorAtEnd).
    bool FetchBlock();
    //! Reads the rest of the cursor into memory and lets go of the statement. Unless closeCursor,
    //! the statement stays at the end of this result, so that its next result can follow.
    void ReadAhead(bool closeCursor);
    //! Closes the cursor (the rows already read stay); the statement is free for another use.
    void CloseCursor();
    bool CursorOpen() const { return m_statement != SQL_NULL_HSTMT; }
    //! With it set, reaching the end leaves the cursor (for SQLMoreResults); the owner closes it.
    void SetKeepCursorAtEnd(bool keep) { m_keepCursorAtEnd = keep; }
    //! Rows fetched or built so far, the current block included.
    qint64 RowsRead() const { return m_rowsRead; }
    //! Every row has been handed out as part of a block.
    bool Exhausted() const { return m_queue.empty() && (m_atEnd || m_statement == SQL_NULL_HSTMT); }

    //! Appends an empty row to the result built in memory and returns its block and row.
    std::pair<TResultBlock *, int> AddRow();
    static void SetText(TResultBlock &block, int column, int row, const QString &text);
    static void SetInteger(TResultBlock &block, int column, int row, qint64 value);
    static void SetNull(TResultBlock &block, int column, int row);

private:
    TResultSet() = default;
    void BindColumns();
    void ReadLongValues();
    std::optional<QByteArray> GetWholeValue(int column);
    void Detach();

    std::vector<TResultColumn> m_columns;
    SQLHSTMT m_statement = SQL_NULL_HSTMT;
    int m_blockRows = 1;
    TResultBlock m_current;
    std::deque<TResultBlock> m_queue;
    SQLULEN m_fetched = 0;
    std::vector<SQLUSMALLINT> m_rowStatus;
    qint64 m_rowsRead = 0;
    bool m_atEnd = false;
    bool m_keepCursorAtEnd = false;
};

} // namespace tessaline
