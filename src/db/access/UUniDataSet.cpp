/*
 * Holds one forward-only result and the fields built over its columns, keeping the current row
 * within the fetched block and a 1-based record number. SetResult and TakeResultFrom install a
 * result, build the fields and place the data set on its first row; Next walks the rows of the
 * block and fetches the next block once the block is used up. Fields hold pointers into the
 * result's columns, so they are cleared before the result. The data set registers with its
 * connection when constructed or given a new one, and unregisters when destroyed or moved.
 */
#include "db/access/UUniDataSet.h"

#include "base/UException.h"
#include "db/access/UOdbcResult.h"
#include "db/access/UUniConnection.h"

namespace tessaline {

TUniDataSet::TUniDataSet(TUniConnection *connection) : m_connection(connection) {
    if (m_connection)
        m_connection->RegisterDataSet(this);
}

TUniDataSet::~TUniDataSet() {
    // Fields point at the result's column descriptions, so they must go before the result does.
    m_fields.clear();
    m_result.reset();
    if (m_connection)
        m_connection->UnregisterDataSet(this);
}

void TUniDataSet::SetConnection(TUniConnection *connection) {
    if (connection == m_connection)
        return;
    // Closing first means no result of this data set stays open on a connection it is no longer
    // registered with.
    Close();
    if (m_connection)
        m_connection->UnregisterDataSet(this);
    m_connection = connection;
    if (m_connection)
        m_connection->RegisterDataSet(this);
}

bool TUniDataSet::Active() const {
    return m_result != nullptr;
}

bool TUniDataSet::Eof() const {
    return m_eof;
}

// m_eof is true whenever no result is open, so past this check m_result is never null.
void TUniDataSet::Next() {
    if (m_eof)
        return;
    ++m_recNo;
    // m_row indexes the current block; with a block of 100 rows, Next at row 99 makes it 100, so
    // the next block is fetched and the row returns to 0.
    if (++m_row < m_result->Current().RowCount)
        return;
    m_row = 0;
    m_eof = !m_result->FetchBlock();
}

void TUniDataSet::Close() {
    m_fields.clear();
    m_fieldIndex.clear();
    m_result.reset();
    m_row = 0;
    m_recNo = 0;
    // Eof true with no result keeps Next and CurrentBlock from reaching the null result.
    m_eof = true;
}

TUniField &TUniDataSet::Fields(int index) const {
    if (index < 0 || index >= FieldCount())
        throw Exception(
            QStringLiteral("Field index %1 out of range (%2 fields)").arg(index).arg(FieldCount()));
    return *m_fields[std::size_t(index)];
}

TUniField *TUniDataSet::FindField(const QString &name) const {
    // BuildFields stores lower-cased keys, so lowering the name here makes the lookup ignore case.
    const auto found = m_fieldIndex.constFind(name.toLower());
    return found == m_fieldIndex.constEnd() ? nullptr : m_fields[std::size_t(*found)].get();
}

TUniField &TUniDataSet::FieldByName(const QString &name) const {
    TUniField *field = FindField(name);
    if (!field)
        throw Exception(QStringLiteral("Field '%1' not found").arg(name));
    return *field;
}

QStringList TUniDataSet::FieldNames() const {
    QStringList names;
    for (const auto &field : m_fields)
        names.append(field->FieldName());
    return names;
}

void TUniDataSet::BufferResult() {
    if (m_result && m_result->CursorOpen())
        m_result->ReadAhead(true);
}

void TUniDataSet::ReleaseHandles() {
    Close();
}

void TUniDataSet::ConnectionDestroyed() {
    ReleaseHandles();
    m_connection = nullptr;
}

bool TUniDataSet::HasOpenCursor() const {
    return m_result && m_result->CursorOpen();
}

void TUniDataSet::SetResult(std::unique_ptr<TResultSet> result) {
    // Not the override: a query would close the very cursor the result reads.
    TUniDataSet::Close();
    m_result = std::move(result);
    BuildFields();
    m_row = 0;
    // After the first FetchBlock the first row is current, hence record number 1 rather than 0.
    m_recNo = 1;
    // An empty result leaves Eof true at once, and RecNo then reports 0.
    m_eof = !m_result->FetchBlock();
}

void TUniDataSet::TakeResultFrom(TUniDataSet &other) {
    TUniDataSet::Close();
    m_result = std::move(other.m_result);
    // The other's position is copied before its Close resets it to row 0.
    m_row = other.m_row;
    m_recNo = other.m_recNo;
    m_eof = other.m_eof;
    // The result has already moved here, so this clears only the other's fields, whose column
    // pointers now belong to this data set's result.
    other.TUniDataSet::Close();
    // The other data set may have had no open result.
    if (m_result)
        BuildFields();
}

void TUniDataSet::BuildFields() {
    const std::vector<TResultColumn> &columns = m_result->Columns();
    for (std::size_t i = 0; i < columns.size(); ++i) {
        m_fields.push_back(std::make_unique<TUniField>(this, &columns[i], int(i)));
        // The first of several columns of one name is the one found by name.
        const QString key = columns[i].Name.toLower();
        if (!m_fieldIndex.contains(key))
            m_fieldIndex.insert(key, int(i));
    }
}

qint64 TUniDataSet::RowsRead() const {
    return m_result ? m_result->RowsRead() : 0;
}

bool TUniDataSet::ResultExhausted() const {
    return !m_result || m_result->Exhausted();
}

const TResultBlock *TUniDataSet::CurrentBlock() const {
    // Null past the last row; TUniField::Value then reads every field as NULL.
    return m_eof ? nullptr : &m_result->Current();
}

} // namespace tessaline
