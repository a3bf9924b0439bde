/*
 * Lays the values of every row of a parameter set out in one row-wise buffer and binds it through
 * ODBC. Bind picks a transfer class per parameter across all rows and gives each a value slot with
 * an indicator after it. It sizes the buffer and rebinds only when the layout, marker positions,
 * statement or buffer address changed, then Fill writes the values. SelectAll runs all rows as one
 * array, SelectRow runs one row, and BindRows gives each row its own group of markers.
 * SendLongData answers SQL_NEED_DATA for long values, whose slot holds only the parameter's index.
 */
#include "db/access/UOdbcParams.h"

#include "base/UException.h"
#include "db/access/UUniParam.h"
#include "db/access/UUniProvider.h"

#include <algorithm>
#include <cstring>

namespace tessaline {

namespace {

// How a parameter travels; all rows of an array share one.
enum class TParamClass {
    Int32,
    Int64,
    Float,
    Bool,
    Decimal,
    Date,
    Time,
    Timestamp,
    // Text and Bytes travel inline in each row's slot; LongText and LongBytes are sent in pieces
    // at execution.
    Text,
    LongText,
    Bytes,
    LongBytes
};

// Binary values longer than this go as long data, and long values are handed to SQLPutData in
// pieces of at most 1 MiB.
constexpr qsizetype MaxBytesLength = 8000;
constexpr qsizetype LongDataPiece = 1 << 20;

bool IsLongClass(TParamClass c) {
    return c == TParamClass::LongText || c == TParamClass::LongBytes;
}

QString TwoDigits(int value) {
    return QString::number(value).rightJustified(2, u'0');
}

// The text a text parameter sends.
QString TextOf(const TUniParamValue &value) {
    // Only values with an offset are formatted here. Nanoseconds take nine digits, and the offset
    // has a sign with hours and minutes, so -330 minutes ends the text with " -05:30".
    if (value.DataType() != ftTimeStampOffset)
        return value.AsString();
    const TUniTimeStamp &s = value.AsTimeStamp();
    const int offset = std::abs(s.OffsetMinutes);
    return QString::number(s.Year).rightJustified(4, u'0') + u'-' + TwoDigits(s.Month) + u'-' +
           TwoDigits(s.Day) + u' ' + TwoDigits(s.Hour) + u':' + TwoDigits(s.Minute) + u':' +
           TwoDigits(s.Second) + u'.' + QString::number(s.Fraction).rightJustified(9, u'0') + u' ' +
           (s.OffsetMinutes < 0 ? u'-' : u'+') + TwoDigits(offset / 60) + u':' + TwoDigits(offset % 60);
}

TParamClass ClassOfType(TFieldType type) {
    switch (type) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftShortint:
    case ftAutoInc:
        return TParamClass::Int32;
    case ftLargeint:
        return TParamClass::Int64;
    case ftFloat:
    case ftSingle:
    case ftCurrency:
        return TParamClass::Float;
    case ftBoolean:
        return TParamClass::Bool;
    case ftBCD:
    case ftFMTBcd:
        return TParamClass::Decimal;
    case ftDate:
        return TParamClass::Date;
    case ftTime:
        return TParamClass::Time;
    case ftDateTime:
    case ftTimeStamp:
        return TParamClass::Timestamp;
    case ftMemo:
    case ftWideMemo:
    case ftFmtMemo:
    case ftOraClob:
        return TParamClass::LongText;
    case ftBytes:
    case ftVarBytes:
        return TParamClass::Bytes;
    case ftBlob:
    case ftOraBlob:
    case ftGraphic:
        return TParamClass::LongBytes;
    default:
        return TParamClass::Text;
    }
}

// Null values keep the class of their declared type, because their length says nothing. Text
// longer than the provider's LongTextLength, counted in UTF-16 units, becomes long; long text
// within it becomes plain text when the provider allows inlining.
TParamClass ClassOf(const TUniParamValue &value, const TUniProvider &provider) {
    const TParamClass c = ClassOfType(value.DataType());
    if (value.IsNull())
        return c;
    if (c == TParamClass::Text && value.AsString().size() > provider.LongTextLength())
        return TParamClass::LongText;
    if (c == TParamClass::LongText && provider.InlineShortLongText() &&
        value.AsString().size() <= provider.LongTextLength())
        return TParamClass::Text;
    if (c == TParamClass::Bytes && value.AsBytes().size() > MaxBytesLength)
        return TParamClass::LongBytes;
    return c;
}

// The class that serves both; throws when the rows of one parameter cannot share one.
TParamClass Combine(TParamClass a, TParamClass b, const QString &name) {
    // Only the inline and long forms of one kind widen, and only int32 to int64: Int32 with Int64
    // gives Int64 in either order. Any other mix, such as Int32 with Text, throws.
    if (a == b)
        return a;
    auto either = [&](TParamClass x, TParamClass y) { return (a == x && b == y) || (a == y && b == x); };
    if (either(TParamClass::Int32, TParamClass::Int64))
        return TParamClass::Int64;
    if (either(TParamClass::Text, TParamClass::LongText))
        return TParamClass::LongText;
    if (either(TParamClass::Bytes, TParamClass::LongBytes))
        return TParamClass::LongBytes;
    throw Exception(QStringLiteral("Parameter '%1' holds values of different types in its rows").arg(name));
}

// Smallest power of two not below the length, at least 16: 0 gives 16 and 100 gives 128. Rounding
// up lets a slightly longer value fit the slot already bound.
qsizetype RoundUpCapacity(qsizetype length) {
    qsizetype capacity = 16;
    while (capacity < length)
        capacity *= 2;
    return capacity;
}

// Rounds up to a multiple of 8, so 13 becomes 16 and 16 stays 16.
SQLLEN Aligned(SQLLEN offset) {
    return (offset + 7) & ~SQLLEN(7);
}

// Digits before and after the point of a plain decimal text.
void DecimalDigits(const QString &text, int &integerDigits, int &scale) {
    // Example: "-00123.450" drops its sign, then its leading zeros to "123", giving 3 integer
    // digits and scale 3. "0.5" keeps its single "0", and ".5" still counts one integer digit.
    QStringView digits(text);
    if (digits.startsWith(u'-') || digits.startsWith(u'+'))
        digits = digits.mid(1);
    const qsizetype point = digits.indexOf(u'.');
    QStringView whole = point < 0 ? digits : digits.left(point);
    while (whole.size() > 1 && whole.startsWith(u'0'))
        whole = whole.mid(1);
    integerDigits = int(std::max<qsizetype>(whole.size(), 1));
    scale = point < 0 ? 0 : int(digits.size() - point - 1);
}

// Round down to the digits the server keeps, so that drivers do not refuse a finer fraction.
SQLUINTEGER RoundedFraction(int nanoseconds, int digits) {
    // Keeping 3 digits gives a unit of 10^6, so 123456789 becomes 123000000. Nine or more digits
    // leave the value unchanged, and 0 digits give 0.
    int unit = 1;
    for (int i = digits; i < 9; ++i)
        unit *= 10;
    return SQLUINTEGER(nanoseconds - nanoseconds % unit);
}

} // namespace

// Clearing m_boundTo and the slots makes the next Bind rebind from scratch; m_generation counts
// each reset and rebind.
void TParamBuffer::Reset() {
    m_slots.clear();
    m_classes.clear();
    m_positions.clear();
    m_boundTo = SQL_NULL_HSTMT;
    m_boundBuffer = nullptr;
    m_boundRow = -1;
    m_hasLongData = false;
    m_rowSelected = false;
    ++m_generation;
}

void TParamBuffer::Bind(SQLHSTMT statement, const TUniParams &params, const std::vector<int> &positions,
                        int rows, const TUniProvider &provider) {
    std::vector<TSlot> layout(std::size_t(params.Count()));
    std::vector<int> classes(layout.size());
    SQLLEN offset = 0;
    bool longData = false;
    // Each parameter's class comes from its first non-null row, widened by Combine over the rest;
    // the declared type decides only when every row is null. maxLength tracks the longest text,
    // decimal text or byte value across rows.
    for (int i = 0; i < params.Count(); ++i) {
        const TUniParam &param = params[i];
        bool any = false;
        TParamClass cls = ClassOfType(param.DataType());
        qsizetype maxLength = 0;
        int integerDigits = 1;
        int scale = 0;
        bool allNarrow = true;
        for (int row = 0; row < rows; ++row) {
            const TUniParamValue &value = param.Item(row);
            if (value.IsNull())
                continue;
            const TParamClass rowClass = ClassOf(value, provider);
            cls = any ? Combine(cls, rowClass, param.Name()) : rowClass;
            any = true;
            // The SQL type is narrow only if every non-null value is ftString or ftMemo and the
            // provider asks for narrow string parameters.
            allNarrow = allNarrow && (value.DataType() == ftString || value.DataType() == ftMemo);
            switch (rowClass) {
            case TParamClass::Bytes:
            case TParamClass::LongBytes:
                maxLength = std::max(maxLength, value.AsBytes().size());
                break;
            case TParamClass::Decimal: {
                int digits = 0;
                int places = 0;
                DecimalDigits(value.AsString(), digits, places);
                integerDigits = std::max(integerDigits, digits);
                scale = std::max(scale, places);
                maxLength = std::max(maxLength, value.AsString().size());
                break;
            }
            case TParamClass::Text:
            case TParamClass::LongText:
                maxLength = std::max(maxLength, TextOf(value).size());
                break;
            default:
                break;
            }
        }
        if (!any) {
            allNarrow = param.DataType() == ftString || param.DataType() == ftMemo;
            // NULLs alone need no pieces at execution.
            if (cls == TParamClass::LongText && provider.InlineShortLongText())
                cls = TParamClass::Text;
        }
        const bool narrow = allNarrow && provider.NarrowStringParameters();
        // Keep an earlier capacity that still serves, so that a statement run row after row is
        // bound once.
        qsizetype capacity = RoundUpCapacity(maxLength);
        // A slot of the same class at the same index keeps its larger earlier capacity, so a
        // shorter value does not change the layout and force a rebind.
        if (std::size_t(i) < m_slots.size() && m_classes.size() == m_slots.size() &&
            m_classes[std::size_t(i)] == int(cls))
            capacity = std::max(capacity, m_slots[std::size_t(i)].Capacity);

        TSlot &slot = layout[std::size_t(i)];
        switch (cls) {
        case TParamClass::Int32:
            slot = {SQL_C_SLONG, SQL_INTEGER, 10, 0, sizeof(SQLINTEGER)};
            break;
        case TParamClass::Int64:
            slot = {SQL_C_SBIGINT, SQL_BIGINT, 19, 0, sizeof(SQLBIGINT)};
            break;
        case TParamClass::Float:
            slot = {SQL_C_DOUBLE, SQL_DOUBLE, 15, 0, sizeof(double)};
            break;
        case TParamClass::Bool:
            slot = {SQL_C_BIT, SQL_BIT, 1, 0, sizeof(SQLCHAR)};
            break;
        case TParamClass::Decimal:
            // Precision is the widest integer part plus the widest scale: "-00123.450" gives
            // column size 6 with 3 digits. The buffer holds the text and a terminator as UTF-16.
            slot = {SQL_C_WCHAR, SQL_DECIMAL, SQLULEN(integerDigits + scale), SQLSMALLINT(scale),
                    SQLLEN((capacity + 1) * sizeof(SQLWCHAR))};
            break;
        case TParamClass::Date:
            slot = {SQL_C_TYPE_DATE, SQL_TYPE_DATE, 10, 0, sizeof(SQL_DATE_STRUCT)};
            break;
        case TParamClass::Time:
            slot = {SQL_C_TYPE_TIME, SQL_TYPE_TIME, 8, 0, sizeof(SQL_TIME_STRUCT)};
            break;
        case TParamClass::Timestamp: {
            const int digits = provider.MaxFractionDigits();
            // The column size is 19 for "yyyy-mm-dd hh:mm:ss" plus a point and the fraction
            // digits, so 3 digits give 23.
            slot = {SQL_C_TYPE_TIMESTAMP, SQL_TYPE_TIMESTAMP, SQLULEN(digits > 0 ? 20 + digits : 19),
                    SQLSMALLINT(digits), sizeof(SQL_TIMESTAMP_STRUCT)};
            break;
        }
        case TParamClass::Text:
            slot = {SQL_C_WCHAR, narrow ? SQLSMALLINT(SQL_VARCHAR) : SQLSMALLINT(SQL_WVARCHAR),
                    SQLULEN(capacity), 0, SQLLEN((capacity + 1) * sizeof(SQLWCHAR))};
            break;
        case TParamClass::Bytes:
            slot = {SQL_C_BINARY, SQL_VARBINARY, SQLULEN(capacity), 0, SQLLEN(capacity)};
            break;
        case TParamClass::LongText:
            // A long slot holds only the 8-byte index token. Providers with
            // LongParametersAsMaxTypes get the varying type with column size 0; the others get the
            // long type with the rounded capacity.
            if (provider.LongParametersAsMaxTypes())
                slot = {SQL_C_WCHAR, narrow ? SQLSMALLINT(SQL_VARCHAR) : SQLSMALLINT(SQL_WVARCHAR), 0, 0,
                        sizeof(qint64)};
            else
                slot = {SQL_C_WCHAR, SQL_WLONGVARCHAR, SQLULEN(capacity), 0, sizeof(qint64)};
            break;
        case TParamClass::LongBytes:
            if (provider.LongParametersAsMaxTypes())
                slot = {SQL_C_BINARY, SQL_VARBINARY, 0, 0, sizeof(qint64)};
            else
                slot = {SQL_C_BINARY, SQL_LONGVARBINARY, SQLULEN(capacity), 0, sizeof(qint64)};
            break;
        }
        // Each value is followed by its SQLLEN indicator at the next 8-byte boundary. With an
        // 8-byte SQLLEN, an Int32 first slot has its value at 0 and indicator at 8, and the next
        // slot starts at 16.
        slot.LongData = IsLongClass(cls);
        slot.Capacity = capacity;
        longData = longData || slot.LongData;
        slot.ValueOffset = offset;
        offset = Aligned(offset + slot.ElementSize);
        slot.IndicatorOffset = offset;
        offset += sizeof(SQLLEN);
        classes[std::size_t(i)] = int(cls);
    }
    // A set with no parameters still gets an 8-byte row, so SelectAll's division has a non-zero
    // divisor.
    const SQLLEN rowSize = std::max<SQLLEN>(Aligned(offset), 8);
    const std::size_t bytes = std::size_t(rowSize) * std::size_t(rows);
    // Reserving twice the need keeps the buffer address stable as rows grow a little, since a
    // moved buffer forces a rebind.
    if (m_buffer.capacity() < bytes)
        m_buffer.reserve(bytes * 2);
    m_buffer.resize(bytes);

    const bool rebind = layout != m_slots || positions != m_positions || rowSize != m_rowSize ||
                        statement != m_boundTo || m_buffer.data() != m_boundBuffer;
    m_slots = std::move(layout);
    m_classes = std::move(classes);
    m_positions = positions;
    m_rowSize = rowSize;
    m_hasLongData = longData;
    if (rebind) {
        ++m_generation;
        // m_boundTo is cleared before the ODBC calls, so a throw part-way leaves the buffer marked
        // unbound and the next Bind rebinds.
        m_boundTo = SQL_NULL_HSTMT;
        CheckOdbc(SQLFreeStmt(statement, SQL_RESET_PARAMS), SQL_HANDLE_STMT, statement);
        // Row-wise binding: the driver finds row n's values at the row-0 addresses plus n times
        // rowSize.
        CheckOdbc(SQLSetStmtAttrW(statement, SQL_ATTR_PARAM_BIND_TYPE,
                                  reinterpret_cast<SQLPOINTER>(SQLULEN(rowSize)), 0),
                  SQL_HANDLE_STMT, statement);
        m_boundRow = -1;
        // m_boundRow is reset first, so BindRow cannot skip binding row 0 as already bound.
        BindRow(statement, 0);
        m_boundTo = statement;
        m_boundBuffer = m_buffer.data();
    }
    // Values are written on every call, rebound or not, because bindings hold addresses and not
    // contents.
    Fill(params, rows, provider);
}

void TParamBuffer::Fill(const TUniParams &params, int rows, const TUniProvider &provider) {
    const int digits = provider.MaxFractionDigits();
    for (int row = 0; row < rows; ++row) {
        char *base = m_buffer.data() + std::size_t(row) * std::size_t(m_rowSize);
        for (int i = 0; i < params.Count(); ++i) {
            const TSlot &slot = m_slots[std::size_t(i)];
            const TUniParamValue &value = params[i].Item(row);
            char *data = base + slot.ValueOffset;
            SQLLEN &indicator = *reinterpret_cast<SQLLEN *>(base + slot.IndicatorOffset);
            // A null row writes only its indicator and leaves the slot's old bytes in place.
            if (value.IsNull()) {
                indicator = SQL_NULL_DATA;
                continue;
            }
            if (slot.LongData) {
                // The slot holds the parameter's index; the driver hands it back when it asks for
                // the data.
                const qint64 token = i;
                std::memcpy(data, &token, sizeof(token));
                // The announced length is in bytes: UTF-16 units times two for text, which matches
                // what SendLongData later sends.
                const qsizetype length = slot.CType == SQL_C_BINARY
                                             ? value.AsBytes().size()
                                             : TextOf(value).size() * qsizetype(sizeof(SQLWCHAR));
                indicator = SQL_LEN_DATA_AT_EXEC(SQLLEN(length));
                continue;
            }
            switch (slot.CType) {
            case SQL_C_SLONG: {
                // Narrowed to SQLINTEGER; Int32 comes only from the smaller integer field types.
                const SQLINTEGER number = SQLINTEGER(value.AsLargeInt());
                std::memcpy(data, &number, sizeof(number));
                indicator = sizeof(number);
                break;
            }
            case SQL_C_SBIGINT: {
                const SQLBIGINT number = value.AsLargeInt();
                std::memcpy(data, &number, sizeof(number));
                indicator = sizeof(number);
                break;
            }
            case SQL_C_DOUBLE: {
                const double number = value.AsFloat();
                std::memcpy(data, &number, sizeof(number));
                indicator = sizeof(number);
                break;
            }
            case SQL_C_BIT:
                *data = value.AsLargeInt() ? 1 : 0;
                indicator = 1;
                break;
            case SQL_C_TYPE_DATE: {
                const TUniTimeStamp &s = value.AsTimeStamp();
                SQL_DATE_STRUCT date{SQLSMALLINT(s.Year), SQLUSMALLINT(s.Month), SQLUSMALLINT(s.Day)};
                std::memcpy(data, &date, sizeof(date));
                indicator = sizeof(date);
                break;
            }
            case SQL_C_TYPE_TIME: {
                const TUniTimeStamp &s = value.AsTimeStamp();
                SQL_TIME_STRUCT time{SQLUSMALLINT(s.Hour), SQLUSMALLINT(s.Minute), SQLUSMALLINT(s.Second)};
                std::memcpy(data, &time, sizeof(time));
                indicator = sizeof(time);
                break;
            }
            case SQL_C_TYPE_TIMESTAMP: {
                const TUniTimeStamp &s = value.AsTimeStamp();
                SQL_TIMESTAMP_STRUCT stamp{SQLSMALLINT(s.Year),
                                           SQLUSMALLINT(s.Month),
                                           SQLUSMALLINT(s.Day),
                                           SQLUSMALLINT(s.Hour),
                                           SQLUSMALLINT(s.Minute),
                                           SQLUSMALLINT(s.Second),
                                           RoundedFraction(s.Fraction, digits)};
                std::memcpy(data, &stamp, sizeof(stamp));
                indicator = sizeof(stamp);
                break;
            }
            case SQL_C_BINARY: {
                const QByteArray &bytes = value.AsBytes();
                std::memcpy(data, bytes.constData(), std::size_t(bytes.size()));
                indicator = bytes.size();
                break;
            }
            // Text and decimal values are copied as UTF-16 with a terminator. The slot's capacity
            // covers the longest row, so the copy fits, and the indicator counts bytes without the
            // terminator.
            default: {
                const QString text = TextOf(value);
                const std::size_t length = std::size_t(text.size()) * sizeof(SQLWCHAR);
                std::memcpy(data, text.utf16(), length);
                std::memset(data + length, 0, sizeof(SQLWCHAR));
                indicator = SQLLEN(length);
                break;
            }
            }
        }
    }
}

void TParamBuffer::BindRow(SQLHSTMT statement, int row) {
    // Not every driver honours a bind offset, so a row of its own is bound by its addresses.
    if (row == m_boundRow)
        return;
    char *base = m_buffer.data() + std::size_t(row) * std::size_t(m_rowSize);
    for (std::size_t p = 0; p < m_positions.size(); ++p) {
        const TSlot &slot = m_slots[std::size_t(m_positions[p])];
        // Markers are numbered from 1, and a parameter can serve several markers through
        // m_positions. Long slots get buffer length 0, since they hold only the token.
        CheckOdbc(SQLBindParameter(statement, SQLUSMALLINT(p + 1), SQL_PARAM_INPUT, slot.CType, slot.SqlType,
                                   slot.ColumnSize, slot.Digits, base + slot.ValueOffset,
                                   slot.LongData ? 0 : slot.ElementSize,
                                   reinterpret_cast<SQLLEN *>(base + slot.IndicatorOffset)),
                  SQL_HANDLE_STMT, statement);
    }
    m_boundRow = row;
}

// Row r's parameter p goes to marker r * perRow + p + 1, so with 3 parameters per row, row 2's
// second parameter is marker 8.
void TParamBuffer::BindRows(SQLHSTMT statement, int first, int count) {
    const std::size_t perRow = m_positions.size();
    for (int r = 0; r < count; ++r) {
        char *base = m_buffer.data() + std::size_t(first + r) * std::size_t(m_rowSize);
        for (std::size_t p = 0; p < perRow; ++p) {
            const TSlot &slot = m_slots[std::size_t(m_positions[p])];
            const auto number = SQLUSMALLINT(std::size_t(r) * perRow + p + 1);
            CheckOdbc(SQLBindParameter(statement, number, SQL_PARAM_INPUT, slot.CType, slot.SqlType,
                                       slot.ColumnSize, slot.Digits, base + slot.ValueOffset,
                                       slot.ElementSize,
                                       reinterpret_cast<SQLLEN *>(base + slot.IndicatorOffset)),
                      SQL_HANDLE_STMT, statement);
        }
    }
}

void TParamBuffer::SelectAll(SQLHSTMT statement, SQLUSMALLINT *statuses, SQLULEN *processed) {
    // Row 0 is bound because row-wise binding reaches every later row from its addresses. Clearing
    // m_rowSelected makes the next SelectRow set its statement attributes again.
    BindRow(statement, 0);
    m_rowSelected = false;
    // Example: a 4800-byte buffer with a 48-byte row runs 100 parameter sets in one execution.
    const SQLULEN rows = m_rowSize > 0 ? SQLULEN(m_buffer.size()) / SQLULEN(m_rowSize) : 1;
    CheckOdbc(SQLSetStmtAttrW(statement, SQL_ATTR_PARAMSET_SIZE, reinterpret_cast<SQLPOINTER>(rows), 0),
              SQL_HANDLE_STMT, statement);
    CheckOdbc(SQLSetStmtAttrW(statement, SQL_ATTR_PARAM_STATUS_PTR, statuses, 0), SQL_HANDLE_STMT, statement);
    CheckOdbc(SQLSetStmtAttrW(statement, SQL_ATTR_PARAMS_PROCESSED_PTR, processed, 0), SQL_HANDLE_STMT,
              statement);
}

// The one-row attributes are set only once per statement until SelectAll runs again; moving to
// another row changes only the bound addresses.
void TParamBuffer::SelectRow(SQLHSTMT statement, int row) {
    BindRow(statement, row);
    if (m_rowSelected && m_selectedOn == statement)
        return;
    m_rowSelected = true;
    m_selectedOn = statement;
    CheckOdbc(SQLSetStmtAttrW(statement, SQL_ATTR_PARAMSET_SIZE, reinterpret_cast<SQLPOINTER>(SQLULEN(1)), 0),
              SQL_HANDLE_STMT, statement);
    CheckOdbc(SQLSetStmtAttrW(statement, SQL_ATTR_PARAM_STATUS_PTR, nullptr, 0), SQL_HANDLE_STMT, statement);
    CheckOdbc(SQLSetStmtAttrW(statement, SQL_ATTR_PARAMS_PROCESSED_PTR, nullptr, 0), SQL_HANDLE_STMT,
              statement);
}

// An rc other than SQL_NEED_DATA comes back unchanged. Otherwise the call loops until SQLParamData
// stops asking, and its final code, that of the execution itself, is returned.
SQLRETURN TParamBuffer::SendLongData(SQLHSTMT statement, SQLRETURN rc, const TUniParams &params, int row) {
    while (rc == SQL_NEED_DATA) {
        SQLPOINTER token = nullptr;
        rc = SQLParamData(statement, &token);
        if (rc != SQL_NEED_DATA)
            break;
        qint64 index = -1;
        // The token is the address of the slot Fill wrote, so it holds the parameter index stored
        // as qint64; an index outside the set throws.
        std::memcpy(&index, token, sizeof(index));
        if (index < 0 || index >= params.Count())
            throw Exception(QStringLiteral("The driver asked for long data of an unknown parameter"));
        const TUniParamValue &value = params[int(index)].Item(row);
        QByteArray bytes;
        QString text;
        const char *data = nullptr;
        qsizetype length = 0;
        // The bytes or text are held in locals so the data stays alive through every SQLPutData
        // call.
        if (m_slots[std::size_t(index)].CType == SQL_C_BINARY) {
            bytes = value.AsBytes();
            data = bytes.constData();
            length = bytes.size();
        } else {
            text = TextOf(value);
            data = reinterpret_cast<const char *>(text.utf16());
            length = text.size() * qsizetype(sizeof(SQLWCHAR));
        }
        qsizetype sent = 0;
        // The do-while sends an empty value as one zero-length piece; longer ones go in 1 MiB
        // pieces, so 2.5 MiB makes three calls.
        do {
            const qsizetype piece = std::min(length - sent, LongDataPiece);
            CheckOdbc(SQLPutData(statement, const_cast<char *>(data + sent), SQLLEN(piece)), SQL_HANDLE_STMT,
                      statement);
            sent += piece;
        } while (sent < length);
    }
    return rc;
}

} // namespace tessaline
