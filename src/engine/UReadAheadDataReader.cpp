/*
 * Reads a source ahead on a worker thread so the row loop does not wait on each row. Start copies
 * the inner reader's metadata, makes QueueBlocks blocks of m_blockRows rows and starts Work; the
 * worker takes free blocks, fills them through ReadRow and queues them as filled. Advance, on the
 * caller's thread, walks the current block and trades it for the next filled one, giving the old
 * block back to the free queue. Each TRow records one position of the inner reader: its index,
 * whether a next row exists, its values and any error, kept as exception_ptr and rethrown only
 * when the row loop asks for that part. While inactive, every call goes straight to the inner
 * reader.
 */
#include "engine/UReadAheadDataReader.h"

#include "base/UException.h"

#include <algorithm>
#include <utility>

namespace tessaline {

namespace {

//! The values of one row by read, up to the first that fails, whose column and error are kept.
template <typename TRead>
void ReadValues(QString *values, int columns, int &errorColumn, std::exception_ptr &error, TRead read) {
    // A failure leaves the later columns unread; ValueAt rethrows the kept error for the failed
    // column and every column after it.
    for (int column = 0; column < columns; ++column) {
        try {
            values[column] = read(column);
        } catch (...) {
            errorColumn = column;
            error = std::current_exception();
            return;
        }
    }
}

} // namespace

// A block size below 1 is raised to 1, so every block holds at least one row.
TReadAheadDataReader::TReadAheadDataReader(TDataReader *inner, int blockRows)
    : TFilterDataReader(inner), m_blockRows(std::max(1, blockRows)) {}

// The worker is stopped and joined before the members it uses are destroyed.
TReadAheadDataReader::~TReadAheadDataReader() {
    Finish();
}

void TReadAheadDataReader::Start() {
    if (m_active)
        throw Exception(QStringLiteral("TReadAheadDataReader.Start: the reader is read ahead already"));
    TDataReader &inner = *Inner();
    // What the row loop asks besides rows is taken now: the worker owns the inner reader from here.
    m_fieldCount = inner.GetFieldCount();
    m_recordCount = inner.GetRecordCount();
    m_fieldNames.clear();
    for (int column = 0; column < m_fieldCount; ++column)
        m_fieldNames.append(inner.GetFieldName(column));
    m_filters = inner.FiltersValues();
    // Each block keeps its rows' values in one flat vector, row after row: with 4 columns, row 3's
    // values start at 12.
    const size_t values = size_t(m_blockRows) * size_t(m_fieldCount);
    m_blocks.assign(QueueBlocks, TBlock());
    m_free.clear();
    m_filled.clear();
    for (TBlock &block : m_blocks) {
        block.Rows.resize(size_t(m_blockRows));
        block.Values.resize(values);
        // Raw values are kept only where the reader filters; otherwise GetValue answers with the
        // filtered ones.
        if (m_filters)
            block.RawValues.resize(values);
        m_free.push_back(&block);
    }
    // The shared state is reset before the worker starts, so it never sees a previous run's flags
    // or blocks.
    m_stopping = false;
    m_workerDone = false;
    m_workerError = nullptr;
    m_block = nullptr;
    m_row = nullptr;
    m_lost = false;
    m_worker = std::thread(&TReadAheadDataReader::Work, this);
    m_active = true;
    // The first position is the one the inner reader stood at.
    Advance();
}

void TReadAheadDataReader::Finish() {
    // Returns at once when no worker runs, so Reset followed by the destructor joins only once.
    if (!m_worker.joinable())
        return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The flag is set under the mutex so a worker waiting in TakeFreeBlock cannot miss the
        // notify.
        m_stopping = true;
    }
    m_changed.notify_all();
    m_worker.join();
}

void TReadAheadDataReader::Reset() {
    // Leaves the reader inactive: later calls go to the inner reader again until the next Start.
    Finish();
    m_active = false;
    m_block = nullptr;
    m_row = nullptr;
    m_free.clear();
    m_filled.clear();
    m_blocks.clear();
    m_fieldNames.clear();
}

void TReadAheadDataReader::Work() {
    try {
        std::exception_ptr nextError;
        bool nextLost = false;
        bool more = true;
        while (more) {
            TBlock *block = TakeFreeBlock();
            // A null block means Finish asked the worker to stop.
            if (!block)
                break;
            block->Count = 0;
            // Whole blocks only: handing rows over one by one to a row loop that waits costs the
            // worker, which is then what the run waits for, a wake-up per row.
            do
                more = ReadRow(*block, nextError, nextLost);
            while (more && block->Count < m_blockRows && !m_stopping);
            {
                // A block is queued even when only partly filled; its Count tells Advance how many
                // rows it holds.
                std::lock_guard<std::mutex> lock(m_mutex);
                m_filled.push_back(block);
            }
            m_changed.notify_all();
        }
    } catch (...) {
        // Only the reader's own calls are expected to fail, and they are caught where they are made.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_workerError = std::current_exception();
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Set on every exit, so an Advance waiting for a block wakes and learns no more will come.
        m_workerDone = true;
    }
    m_changed.notify_all();
}

TReadAheadDataReader::TBlock *TReadAheadDataReader::TakeFreeBlock() {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [this] { return m_stopping || !m_free.empty(); });
    if (m_stopping)
        return nullptr;
    TBlock *block = m_free.front();
    m_free.pop_front();
    return block;
}

bool TReadAheadDataReader::ReadRow(TBlock &block, std::exception_ptr &nextError, bool &nextLost) {
    TDataReader &inner = *Inner();
    // The row is counted before it is filled: a row that ends the source (no next row, a failed
    // HasNext) is still handed over, since it carries that outcome to the row loop.
    const int at = block.Count++;
    TRow &row = block.Rows[size_t(at)];
    row.Index = inner.GetIndex();
    // The error of the Next that moved the inner reader here belongs to this row; Next rethrows it
    // on arriving.
    row.NextError = std::exchange(nextError, nullptr);
    row.NextLost = nextLost;
    row.HasNext = false;
    row.HasNextError = nullptr;
    row.ErrorColumn = -1;
    row.ValueError = nullptr;
    row.ValueLost = false;
    row.RawErrorColumn = -1;
    row.RawError = nullptr;
    // Without its connection the source has nothing more to give; the row loop asks no more.
    if (row.NextLost)
        return false;
    try {
        row.HasNext = inner.HasNext();
    } catch (...) {
        row.HasNextError = std::current_exception();
        return false;
    }
    if (!row.HasNext)
        return false;
    const size_t first = size_t(at) * size_t(m_fieldCount);
    ReadValues(block.Values.data() + first, m_fieldCount, row.ErrorColumn, row.ValueError,
               [&inner](int column) { return inner.FilteredValue(column); });
    // A failed value ends reading only when the connection went with it; otherwise the error waits
    // in the row and reading goes on.
    if (row.ValueError) {
        row.ValueLost = inner.ConnectionLost();
        if (row.ValueLost)
            return false;
    }
    if (m_filters)
        ReadValues(block.RawValues.data() + first, m_fieldCount, row.RawErrorColumn, row.RawError,
                   [&inner](int column) { return inner.GetValue(column); });
    try {
        // A failing Next does not stop the worker here: its error and loss travel to the next row,
        // where a lost connection ends reading.
        inner.Next();
    } catch (...) {
        nextError = std::current_exception();
        nextLost = inner.ConnectionLost();
    }
    return true;
}

bool TReadAheadDataReader::Advance() {
    // Rows left in the current block need no lock: the worker touches a block only after it is
    // back in the free queue.
    if (m_block && m_rowInBlock + 1 < m_block->Count) {
        m_row = &m_block->Rows[size_t(++m_rowInBlock)];
        return true;
    }
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [this] { return !m_filled.empty() || m_workerDone; });
    if (m_filled.empty()) {
        if (m_workerError)
            std::rethrow_exception(std::exchange(m_workerError, nullptr));
        // The worker was stopped: the current row stays the last one.
        return false;
    }
    TBlock *next = m_filled.front();
    m_filled.pop_front();
    // The block just read is given back only now, once the caller has moved past all its rows.
    if (m_block)
        m_free.push_back(m_block);
    lock.unlock();
    // Wakes the worker waiting in TakeFreeBlock for the freed block.
    m_changed.notify_all();
    m_block = next;
    m_rowInBlock = 0;
    m_row = &m_block->Rows.front();
    return true;
}

const TReadAheadDataReader::TRow &TReadAheadDataReader::CurrentRow() const {
    if (!m_row)
        throw Exception(QStringLiteral("TReadAheadDataReader: the source gave no row"));
    return *m_row;
}

const QString &TReadAheadDataReader::ValueAt(const std::vector<QString> &values, int errorColumn,
                                             const std::exception_ptr &error, int column) const {
    if (column < 0 || column >= m_fieldCount)
        throw Exception(
            QStringLiteral("TReadAheadDataReader: no column %1 of %2").arg(column).arg(m_fieldCount));
    // With an error at column 2, columns 0 and 1 return their values and columns 2 onwards rethrow
    // it.
    if (errorColumn >= 0 && column >= errorColumn)
        std::rethrow_exception(error);
    return values[size_t(m_rowInBlock) * size_t(m_fieldCount) + size_t(column)];
}

int TReadAheadDataReader::GetIndex() const {
    // Before the first row, or while inactive, the index is the inner reader's.
    return m_row ? m_row->Index : Inner()->GetIndex();
}

QString TReadAheadDataReader::GetPositionText() const {
    // Made when asked (for an error) rather than for every row on the worker: a reader's position text
    // is that of its index.
    return m_row ? PositionText(m_row->Index) : Inner()->GetPositionText();
}

void TReadAheadDataReader::Open() {
    Reset();
    Inner()->Open();
}

void TReadAheadDataReader::Close() {
    Reset();
    Inner()->Close();
}

void TReadAheadDataReader::GotoIndex(int index) {
    if (!m_active) {
        Inner()->GotoIndex(index);
        return;
    }
    // Active reading goes only forward: an index behind the current row leaves the position
    // unchanged, and the walk stops at the last row.
    while (m_row && GetIndex() < index && m_row->HasNext)
        Next();
}

bool TReadAheadDataReader::HasNext() const {
    if (!m_active)
        return Inner()->HasNext();
    // A worker that failed before its first row left nothing to read.
    if (!m_row)
        return false;
    if (m_row->HasNextError)
        std::rethrow_exception(m_row->HasNextError);
    return m_row->HasNext;
}

void TReadAheadDataReader::Next() {
    if (!m_active) {
        Inner()->Next();
        return;
    }
    if (!Advance())
        return;
    // m_lost follows the row just reached, so ConnectionLost answers for the latest call.
    m_lost = m_row->NextLost;
    if (m_row->NextError)
        std::rethrow_exception(m_row->NextError);
}

QString TReadAheadDataReader::GetFieldName(int column) const {
    return m_active ? m_fieldNames.value(column) : Inner()->GetFieldName(column);
}

QString TReadAheadDataReader::FilteredValue(int column) {
    if (!m_active)
        return Inner()->FilteredValue(column);
    const TRow &row = CurrentRow();
    m_lost = row.ValueLost;
    return ValueAt(m_block->Values, row.ErrorColumn, row.ValueError, column);
}

QString TReadAheadDataReader::GetValue(int column) {
    if (!m_active)
        return Inner()->GetValue(column);
    // Without filters the raw and filtered values are the same values, read once.
    if (!m_filters)
        return FilteredValue(column);
    const TRow &row = CurrentRow();
    return ValueAt(m_block->RawValues, row.RawErrorColumn, row.RawError, column);
}

int TReadAheadDataReader::GetRecordCount() const {
    // The count taken at Start is answered while active, as the worker then owns the inner reader.
    return m_active ? m_recordCount : Inner()->GetRecordCount();
}

int TReadAheadDataReader::GetFieldCount() const {
    return m_active ? m_fieldCount : Inner()->GetFieldCount();
}

bool TReadAheadDataReader::ConnectionLost() const {
    return m_active ? m_lost : Inner()->ConnectionLost();
}

} // namespace tessaline
