#pragma once

#include "base/UException.h"
#include "engine/UConvertStatus.h"

#include <deque>
#include <exception>

#include <QString>
#include <QStringList>

namespace tessaline {

class TBadFileCreator;
class TBatchWriteError;
class TConvertItem;
class TDataReader;
class TDataWriter;

//! A loop over records with its stop rules (a stop request, the error budget, the row total) and its
//! status. Subclasses say what a record is and how it is converted. Runs on the calling thread;
//! Stop may be called between records (from a window event the loop lets through).
class TIterativeConverter {
public:
    TIterativeConverter() = default;
    TIterativeConverter(const TIterativeConverter &) = delete;
    TIterativeConverter &operator=(const TIterativeConverter &) = delete;
    virtual ~TIterativeConverter();

    //! Init, StartConvert, the loop and EndConvert; Cleanup always runs. Errors of the steps
    //! outside the loop leave here.
    bool Execute();
    //! The loop ends before the next record.
    void Stop() { m_stopped = true; }
    bool IsStopped() const { return m_stopped; }

    TConvertStatus &Status() { return m_status; }
    const TConvertStatus &Status() const { return m_status; }
    //! 0 allows any number of errors.
    int MaxErrors() const { return m_maxErrors; }
    void SetMaxErrors(int count) { m_maxErrors = count; }
    //! Error messages that reached the error log (at most 5).
    int LoggedErrors() const { return m_loggedErrors; }
    //! Records handled by the loop.
    int LoopCount() const { return m_loopCount; }
    //! The step being run, for the report of an error that escapes.
    const QString &CurrentStep() const { return m_currentStep; }

    //! Records an error of a record: the status's last error text, OnError, the error log.
    void AddError(const QString &text, const QString &message);
    //! Records an error of the item: the status's last error text, OnError, the error log.
    void AddException(const std::exception &e);

protected:
    virtual void Init() {}
    virtual void StartConvert();
    virtual void EndConvert();
    virtual void Cleanup() {}
    virtual bool HasNext() = 0;
    virtual void Next() = 0;
    virtual void ConvertOneRecord() = 0;
    //! The row total does not limit the loop: it is not known (-1).
    virtual bool IgnoreTotalRows() const { return m_status.TotalRows() == -1; }
    virtual void CalcTotalRows() = 0;
    virtual int GetCurrentIndex() const = 0;

    //! One more error counted.
    void CountError() { m_status.SetErrorCount(m_status.ErrorCount() + 1); }
    //! ConvertedRows from the last record handled and the errors counted so far.
    void UpdateConvertedRows();
    //! The index of the last record the loop handled.
    int LastIndex() const { return m_lastIndex; }

private:
    void Loop();
    bool ShouldStop();
    void DoAfterConvertOneRecord();

    TConvertStatus m_status;
    bool m_stopped = false;
    int m_maxErrors = 0;
    int m_loggedErrors = 0;
    int m_loopCount = 0;
    int m_lastIndex = 0;
    QString m_currentStep;
};

//! The counts that check one item's load: the rows of its source window, the rows it added to the
//! destination and the rows it rejected into the bad-rows file.
struct TRowCounts {
    //! The item asked for the check and its writer could count.
    bool Counted = false;
    qint64 Source = 0;
    qint64 Target = 0;
    qint64 Rejected = 0;
    //! Source rows neither in the target nor rejected; negative when the target gained more.
    qint64 Missing() const { return Source - Rejected - Target; }
};

//! An item ended because the connection to its source or destination was lost. What a commit made
//! final before it stands: the message says how many rows were committed and how to convert the
//! rest.
class TConnectionLostError : public Exception {
public:
    TConnectionLostError(const QString &message, qint64 committedRows, const QString &resume)
        : Exception(message), m_committedRows(committedRows), m_resume(resume) {}
    qint64 CommittedRows() const { return m_committedRows; }
    //! What to run to convert the rows that were not committed.
    const QString &Resume() const { return m_resume; }

private:
    qint64 m_committedRows;
    QString m_resume;
};

//! The row loop of one conversion item: each row moves value by value from the item's reader to
//! its writer. A row that cannot be read, set or written is counted and, when it was read, goes to
//! the bad-rows file; the loop goes on. Batch writers give the same outcome as writers that write
//! row by row: their refused rows are reported and rejected with their own positions and values.
class TGridDataConverter : public TIterativeConverter {
public:
    //! Longest run of errors with a detailed debug line for each failed write.
    static constexpr int DetailedWriteErrors = 20;

    TConvertItem *Item() const { return m_item; }
    //! Not owned.
    void SetItem(TConvertItem *item) { m_item = item; }
    //! The last item's counts, taken when its options ask for them (TConvertItem::Validates).
    const TRowCounts &RowCounts() const { return m_rowCounts; }

protected:
    void Init() override;
    void StartConvert() override;
    void EndConvert() override;
    void Cleanup() override;
    bool HasNext() override;
    void Next() override;
    void ConvertOneRecord() override;
    bool IgnoreTotalRows() const override;
    void CalcTotalRows() override;
    int GetCurrentIndex() const override;

private:
    void OnReadError(const std::exception &e);
    void OnValueError(int column, const QString &value, const std::exception &e);
    void OnWriteError(const std::exception &e);
    void OnBatchWriteError(const TBatchWriteError &e);
    void LogWriteError(const QString &position, const QString &message);
    //! "Write Data Error, at: " + position + CR LF + a "Col: i  Value: v  Length: n" line per value.
    static QString WriteErrorText(const QString &position, const QStringList &values);
    //! Position text of a row of the source from its index, as the reader shows it.
    QString PositionText(int index) const;
    //! Hands the batch writer's pending rows to the destination; false when the item failed.
    bool FlushWriter();
    //! Keeps the positions of the rows the batch writer still holds.
    void TrimPendingRows();
    //! Runs the writer's AfterWork when the item owns it; false when it failed.
    bool FinishWriter();
    //! Fills the row counts of a load whose destination was counted before its first row.
    void CountLoadedRows();
    //! Forgets the rows whose outcome the writer has made final since the last call.
    void TakeSealedRows();
    //! Ends the item when the failure is the loss of the destination's connection.
    void CheckDestinationLost(const std::exception &e);
    //! Raises the error that ends an item whose side ("source" or "destination") lost its
    //! connection, with what was committed and how to convert the rest.
    [[noreturn]] void ThrowConnectionLost(const QString &side, const QString &message);

    //! Source indexes of the rows given to the writer whose outcome no commit has made final yet,
    //! in order; kept only where the writer counts its sealed rows.
    std::deque<int> m_unsealedRows;
    //! The writer's sealed and committed rows before the item's first row; -1 when it does not count.
    qint64 m_sealedBase = -1;
    qint64 m_committedBase = 0;
    qint64 m_sealedTaken = 0;
    //! The message of a source connection that was lost; the loop ends and what was read is written.
    QString m_sourceLost;
    //! The last source row whose handling ended: the rows up to it went to the writer or were
    //! rejected.
    int m_handledThrough = 0;

    TConvertItem *m_item = nullptr;
    int m_fieldCount = 0;
    TDataReader *m_reader = nullptr;
    TDataWriter *m_writer = nullptr;
    TBadFileCreator *m_badFileCreator = nullptr;
    bool m_batchMode = false;
    //! Added to a reader index to give the row number its position text shows.
    int m_positionOffset = 0;
    //! Source indexes of the rows handed to a batch writer and not yet sent, in order of Write.
    std::deque<int> m_pendingRows;
    TRowCounts m_rowCounts;
    //! The reader's count of its rows at the start; -1 when it had none.
    qint64 m_sourceRows = -1;
    //! The destination's rows before the item's first row; -1 when not counted.
    qint64 m_targetRowsBefore = -1;
};

} // namespace tessaline
