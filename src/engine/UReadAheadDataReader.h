#pragma once

#include "engine/UDataReader.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include <QString>
#include <QStringList>

namespace tessaline {

//! Reads the inner reader on a thread of its own and hands its rows over in blocks, so that reading
//! overlaps with converting and writing. Between Start and Finish the inner reader (and its
//! connection) belongs to the worker alone; the row loop sees, row by row, the positions, values and
//! errors it would have met asking the inner reader itself, in the same order: a failed value or move
//! is raised where it happened, and whether the connection was lost is asked right after the failure.
//! At most QueueBlocks blocks of BlockRows rows exist, reused from one to the next, so memory does not
//! grow with the source. Before Start and after Close every operation goes to the inner reader.
//! Start, Finish and the reader operations belong to one thread (the row loop's).
class TReadAheadDataReader : public TFilterDataReader {
public:
    //! Blocks in use at once: one being filled, one being read and the rest waiting between them.
    static constexpr int QueueBlocks = 4;

    //! blockRows rows per block (at least 1).
    TReadAheadDataReader(TDataReader *inner, int blockRows);
    ~TReadAheadDataReader() override;

    int BlockRows() const { return m_blockRows; }
    //! Hands the opened and positioned inner reader to the worker.
    void Start();
    //! Ends the worker and waits for it; the current row stays readable until Close or Open.
    void Finish();
    //! Between Start and Close.
    bool Active() const { return m_active; }

    int GetIndex() const override;
    QString GetPositionText() const override;
    void Open() override;
    void Close() override;
    void GotoIndex(int index) override;
    bool HasNext() const override;
    void Next() override;
    QString GetFieldName(int column) const override;
    QString GetValue(int column) override;
    QString FilteredValue(int column) override;
    int GetRecordCount() const override;
    int GetFieldCount() const override;
    bool ConnectionLost() const override;

private:
    //! One position of the source as the row loop meets it.
    struct TRow {
        int Index = 0;
        bool HasNext = false;
        //! HasNext failed.
        std::exception_ptr HasNextError;
        //! The move that led to this position failed; whether the connection was lost then.
        std::exception_ptr NextError;
        bool NextLost = false;
        //! FilteredValue of this column failed (-1: none did); the later columns were not read.
        int ErrorColumn = -1;
        std::exception_ptr ValueError;
        bool ValueLost = false;
        //! GetValue of this column failed where it may differ from FilteredValue (-1: none did).
        int RawErrorColumn = -1;
        std::exception_ptr RawError;
    };
    struct TBlock {
        std::vector<TRow> Rows;
        //! Row r's value of column c at r * field count + c.
        std::vector<QString> Values;
        //! The same for GetValue, kept only where it may differ from FilteredValue.
        std::vector<QString> RawValues;
        int Count = 0;
    };

    void Work();
    //! Reads one position into the block; false when the worker has nothing more to read after it.
    bool ReadRow(TBlock &block, std::exception_ptr &nextError, bool &nextLost);
    //! A free block for the worker; nullptr when it is to stop.
    TBlock *TakeFreeBlock();
    //! Moves to the next position; false when the worker ended without one (it was stopped).
    bool Advance();
    //! The row the loop stands at; raises when the worker failed before its first row.
    const TRow &CurrentRow() const;
    //! A value of the current row; the error met at errorColumn is raised for it and the columns after.
    const QString &ValueAt(const std::vector<QString> &values, int errorColumn,
                           const std::exception_ptr &error, int column) const;
    void Reset();

    int m_blockRows;
    bool m_active = false;
    bool m_filters = false;
    int m_fieldCount = 0;
    int m_recordCount = 0;
    QStringList m_fieldNames;
    std::vector<TBlock> m_blocks;

    std::mutex m_mutex;
    std::condition_variable m_changed;
    // Guarded by m_mutex; m_stopping is also read without it, between rows.
    std::deque<TBlock *> m_free;
    std::deque<TBlock *> m_filled;
    std::atomic<bool> m_stopping{false};
    bool m_workerDone = false;
    //! What ended the worker other than the reader's own failures.
    std::exception_ptr m_workerError;
    std::thread m_worker;

    // The row loop's side.
    TBlock *m_block = nullptr;
    int m_rowInBlock = 0;
    const TRow *m_row = nullptr;
    //! Whether the connection was lost at the last failure raised.
    bool m_lost = false;
};

} // namespace tessaline
