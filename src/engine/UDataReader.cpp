/*
 * Implements the readers' position and debug texts, a row window that converts indexes between its
 * own numbering and the inner reader's, and a column subset that maps each of its columns to an
 * inner column or to empty text. The window and the subset pass every call through to the inner
 * reader and keep no rows of their own. The adapter owns only the latest subset reader.
 */
#include "engine/UDataReader.h"

#include <algorithm>

namespace tessaline {

namespace {

// Returned for a column mapped to -1. It is empty but not null, so it is never taken for a NULL
// value.
const QString EmptyText = QStringLiteral("");

} // namespace

QString TDataReader::GetPositionText() const {
    return PositionText(GetIndex());
}

QString TDataReader::PositionText(int index) {
    return QStringLiteral(" Row ") + QString::number(index);
}

QString TDataReader::GetDebugText() const {
    return QStringLiteral("DataReader class ") + ClassName() + QStringLiteral("\r\n Desc: ") + GetDesc();
}

void TDataReader::OpenFirst(int) {
    Open();
}

QString TFilterDataReader::GetDebugText() const {
    return QStringLiteral("FilterDataReader class ") + ClassName() + QStringLiteral("\r\n ") +
           m_inner->GetDebugText();
}

// Window row 1 is inner row StartRow. With StartRow 5, inner row 7 is window row 3.
int TPartRowDataReader::GetIndex() const {
    return Inner()->GetIndex() - m_startRow + 1;
}

// This is the inverse of GetIndex. With StartRow 5, window row 3 moves the inner reader to row 7.
void TPartRowDataReader::GotoIndex(int index) {
    Inner()->GotoIndex(index + m_startRow - 1);
}

// Becomes false once the window index passes MaxRows, however many rows the inner reader still
// has. This is how a window over an uncounted source stops.
bool TPartRowDataReader::HasNext() const {
    return GetIndex() <= m_maxRows && Inner()->HasNext();
}

// With 100 inner rows, StartRow 95 and MaxRows 10, the count is min(100 + 1 - 95, 10) = 6. A
// StartRow past the end is clamped to 0.
int TPartRowDataReader::GetRecordCount() const {
    const int innerCount = Inner()->GetRecordCount();
    if (innerCount < 0)
        return -1;
    return std::max(0, std::min(innerCount + 1 - m_startRow, m_maxRows));
}

TPartColumnDataReader::TPartColumnDataReader(TDataReader *inner, const QStringList &columnMap)
    : TFilterDataReader(inner) {
    m_columns.reserve(columnMap.size());
    for (const QString &entry : columnMap) {
        bool ok = false;
        // An entry that is not a number becomes -1, so it yields an empty column instead of an
        // error.
        const int column = entry.trimmed().toInt(&ok);
        m_columns.append(ok ? column : -1);
    }
}

QString TPartColumnDataReader::GetFieldName(int column) const {
    const int inner = m_columns.at(column);
    return inner < 0 ? EmptyText : Inner()->GetFieldName(inner);
}

QString TPartColumnDataReader::GetValue(int column) {
    const int inner = m_columns.at(column);
    return inner < 0 ? EmptyText : Inner()->GetValue(inner);
}

QString TPartColumnDataReader::FilteredValue(int column) {
    const int inner = m_columns.at(column);
    return inner < 0 ? EmptyText : Inner()->FilteredValue(inner);
}

// The previous subset reader is destroyed here, so a pointer returned by an earlier Wrap must not
// be used afterwards.
TPartColumnDataReader *TPartColumnDataReaderAdapter::Wrap(TDataReader *inner, const QStringList &columnMap) {
    m_reader = std::make_unique<TPartColumnDataReader>(inner, columnMap);
    return m_reader.get();
}

} // namespace tessaline
