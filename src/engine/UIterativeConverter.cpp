/*
 * Drives a row-by-row conversion from a data reader to a data writer. The base converter runs
 * Init, StartConvert, a loop of HasNext, ConvertOneRecord, DoAfterConvertOneRecord and Next, and
 * then EndConvert, calling Cleanup whether these succeed or throw, and keeps the status counts and
 * the error log. The grid converter fills these steps from a conversion item: it copies each
 * field's filtered value into the writer and routes read, value and write failures into the error
 * count and the bad-rows file. For batch writers it tracks the source indexes the writer still
 * holds (m_pendingRows) and those not yet made final by a commit (m_unsealedRows), so that a lost
 * connection can be reported with the committed count and the settings needed to resume.
 */
#include "engine/UIterativeConverter.h"

#include "base/UException.h"
#include "base/UStopSignal.h"
#include "engine/UBadFileCreator.h"
#include "engine/UConvertItem.h"
#include "engine/UDataReader.h"
#include "engine/UDataWriter.h"
#include "engine/UReadAheadDataReader.h"
#include "log/UInteraction.h"
#include "log/ULog.h"

#include <algorithm>
#include <limits>

namespace tessaline {

namespace {

//! Error messages of one item that reach the error log.
constexpr int MaxLoggedErrors = 5;

void Debug(const QString &text) {
    TLog::Global().Debug(text);
}

} // namespace

// ---- TIterativeConverter

TIterativeConverter::~TIterativeConverter() = default;

// Any failure runs Cleanup and rethrows the original exception; a cleanup error on that path is
// only logged. After a successful run, Cleanup runs after EndConvert and its own exceptions
// propagate.
bool TIterativeConverter::Execute() {
    try {
        Init();
        StartConvert();
        Loop();
        EndConvert();
    } catch (...) {
        try {
            Cleanup();
        } catch (const std::exception &e) {
            // The first error is the one to report.
            Debug(QStringLiteral("Cleanup error: ") + ExceptionMessage(e));
        }
        throw;
    }
    Cleanup();
    return true;
}

void TIterativeConverter::StartConvert() {
    // Counters are reset so that a converter executed again starts from zero; CalcTotalRows runs
    // before the status starts, so progress has its total.
    m_stopped = false;
    m_loggedErrors = 0;
    m_lastIndex = 0;
    CalcTotalRows();
    m_status.Start();
}

void TIterativeConverter::EndConvert() {
    if (!m_stopped)
        m_status.FixTotal();
    m_status.Finish();
}

void TIterativeConverter::Loop() {
    m_loopCount = 0;
    // m_currentStep always names the step under way, including the check before the first row.
    m_currentStep = QStringLiteral("HasNext");
    while (HasNext() && !ShouldStop()) {
        m_currentStep = QStringLiteral("ConvertOneRecord");
        ConvertOneRecord();
        m_currentStep = QStringLiteral("DoAfterConvertOneRecord");
        DoAfterConvertOneRecord();
        m_currentStep = QStringLiteral("Next");
        Next();
        // Counted after Next, so a row whose conversion failed still counts as looped.
        ++m_loopCount;
        m_currentStep = QStringLiteral("HasNext");
    }
}

bool TIterativeConverter::ShouldStop() {
    // A stop signal latches m_stopped, so later checks and EndConvert still see the stop.
    if (StopSignalled())
        m_stopped = true;
    if (m_stopped)
        return true;
    // The loop ends only once the count passes the limit: with m_maxErrors 3 it stops after the
    // row that made the fourth error. A limit of zero or less allows any number of errors.
    if (m_maxErrors > 0 && m_status.ErrorCount() > m_maxErrors) {
        m_status.SetNoticeText(QStringLiteral("Maxinum error count (") + QString::number(m_maxErrors) +
                               QStringLiteral(") exceeded. "));
        TLog::Global().Info(m_status.NoticeText());
        m_status.DoNotice();
        return true;
    }
    // With a known total, an index past it also ends the loop, e.g. index 101 with 100 total rows.
    return !IgnoreTotalRows() && GetCurrentIndex() > m_status.TotalRows();
}

void TIterativeConverter::UpdateConvertedRows() {
    // The rows converted are the last index reached minus the errors, never below 0: index 50 with
    // 3 errors gives 47.
    m_status.SetConvertedRows(std::max(0, m_lastIndex - m_status.ErrorCount()));
}

void TIterativeConverter::DoAfterConvertOneRecord() {
    m_lastIndex = GetCurrentIndex();
    UpdateConvertedRows();
    m_status.DoProgress();
    ProcessMessages();
}

void TIterativeConverter::AddError(const QString &text, const QString &message) {
    m_status.SetLastErrorText(text + QStringLiteral("\r\n") + message);
    m_status.DoError();
    // Every error reaches the status, but only the first MaxLoggedErrors of a run reach the error
    // log; StartConvert resets that count.
    if (m_loggedErrors < MaxLoggedErrors) {
        TLog::Global().Error(message);
        ++m_loggedErrors;
    }
}

void TIterativeConverter::AddException(const std::exception &e) {
    // Unlike AddError, an exception always reaches the error log, and the status text carries the
    // current record index.
    const QString message = ExceptionMessage(e);
    m_status.SetLastErrorText(QStringLiteral("On record index ") + QString::number(GetCurrentIndex()) +
                              QStringLiteral(", ") + message);
    m_status.DoError();
    TLog::Global().Error(message);
}

// ---- TGridDataConverter

void TGridDataConverter::Init() {
    // Init must run before StartConvert: it takes the reader, the writer and the bad-rows file
    // from the item, opens the reader and starts the bad-rows file.
    if (!m_item)
        throw Exception(QStringLiteral("TGridDataConverter.Init: no conversion item"));
    Debug(QStringLiteral("TGridDataConverter.Init ConvertItem.Prepare"));
    m_item->Prepare();
    Debug(QStringLiteral("TGridDataConverter.Init DataReader"));
    m_reader = m_item->DataReader();
    Debug(QStringLiteral("TGridDataConverter.Init DataWriter"));
    m_writer = m_item->DataWriter();
    Debug(QStringLiteral("TGridDataConverter.Init BadFileCreator"));
    m_badFileCreator = &m_item->BadFileCreator();
    SetMaxErrors(m_item->GetErrorsToAllow());
    Status().SetReaderDesc(m_reader->GetDesc());
    Status().SetWriterDesc(m_writer->GetDesc());
    Debug(QStringLiteral("TGridDataConverter.SetupNeedDebugOnRecordLevel: -1"));
    Debug(QStringLiteral("TGridDataConverter.Init DataReader.Open"));
    m_reader->Open();
    Debug(QStringLiteral("TGridDataConverter.Init ConvertItem.DoAfterDataReaderOpen"));
    m_item->DoAfterDataReaderOpen();
    Debug(QStringLiteral("TGridDataConverter.Init BadFileCreator.StartCreate"));
    m_badFileCreator->StartCreate();
    m_fieldCount = m_reader->GetFieldCount();
    const TReadAheadDataReader *readAhead = m_item->ReadAheadReader();
    // The row window may sit under a read-ahead reader; a window starting at row 101 gives an
    // offset of 100, so reported positions refer to the whole source.
    const auto *window = dynamic_cast<const TPartRowDataReader *>(readAhead ? readAhead->Inner() : m_reader);
    m_positionOffset = window ? window->StartRow() - 1 : 0;
}

void TGridDataConverter::StartConvert() {
    TIterativeConverter::StartConvert();
    m_pendingRows.clear();
    m_unsealedRows.clear();
    m_sealedTaken = 0;
    // The writer's counters are captured at the start so only this item's rows are counted; a
    // negative sealed count turns commit tracking off.
    m_sealedBase = m_writer->SealedRows();
    m_committedBase = m_writer->CommittedRows();
    m_sourceLost.clear();
    m_handledThrough = 0;
    m_rowCounts = TRowCounts();
    m_sourceRows = Status().TotalRows();
    // -1 marks that no target count was taken, which makes CountLoadedRows do nothing.
    m_targetRowsBefore = -1;
    try {
        if (m_item->OwnsWriterStart()) {
            Debug(QStringLiteral("TGridDataConverter.StartConvert DataWriter.BeforeWork"));
            m_writer->BeforeWork();
        }
        // Counted after the writer emptied a table it replaces: the item is judged by the rows it adds,
        // also where several items load one table.
        if (m_item->Validates())
            m_targetRowsBefore = m_writer->CountRows();
        // A database writer chooses its strategy in BeforeWork.
        m_batchMode = m_writer->IsBatchMode();
        Debug(QStringLiteral("TGridDataConverter.StartConvert DataReader.GotoIndex"));
        // A count the source could not make (-1) still goes to the first row: a row window skips
        // the rows before it here.
        if (!m_reader->IgnoreTotalRows() && m_reader->GetRecordCount() != 0)
            m_reader->GotoIndex(1);
        if (TReadAheadDataReader *readAhead = m_item->ReadAheadReader()) {
            Debug(QStringLiteral("TGridDataConverter.StartConvert DataReader.ReadAhead"));
            readAhead->Start();
        }
        Debug(QStringLiteral("TGridDataConverter.StartConvert Done"));
    } catch (const std::exception &e) {
        AddException(e);
        throw Exception(ExceptionMessage(e));
    }
}

void TGridDataConverter::EndConvert() {
    // The loop has ended: what the worker read beyond its last row is not wanted, and the source's
    // connection is the main thread's again.
    if (TReadAheadDataReader *readAhead = m_item->ReadAheadReader())
        readAhead->Finish();
    // With the source still connected, every row up to the last index reached has been handled.
    if (m_sourceLost.isEmpty())
        m_handledThrough = LastIndex();
    // FinishWriter runs only after a successful flush; if either fails, its error is already
    // recorded and the status is not finished, but the loaded rows are still counted.
    if (FlushWriter() && FinishWriter()) {
        // What was read before the source went away is in the destination now.
        if (!m_sourceLost.isEmpty())
            ThrowConnectionLost(QStringLiteral("source"), m_sourceLost);
        Debug(QStringLiteral("TGridDataConverter.EndConvert Done"));
        if (m_badFileCreator->HasRows())
            AddException(Exception(QStringLiteral("Please see the Bad File: ") +
                                   m_badFileCreator->FileName() + QStringLiteral(".")));
        TIterativeConverter::EndConvert();
    }
    CountLoadedRows();
}

bool TGridDataConverter::FinishWriter() {
    try {
        if (m_item->OwnsWriterEnd()) {
            Debug(QStringLiteral("TGridDataConverter.EndConvert DataWriter.AfterWork"));
            m_writer->AfterWork();
        }
    } catch (const std::exception &e) {
        CheckDestinationLost(e);
        // A lost destination throws out of CheckDestinationLost; any other error is recorded and
        // makes EndConvert skip its remaining steps.
        AddException(e);
        return false;
    }
    // Rows that AfterWork made final leave the unsealed list.
    TakeSealedRows();
    return true;
}

void TGridDataConverter::CountLoadedRows() {
    if (m_targetRowsBefore < 0)
        return;
    m_rowCounts.Counted = true;
    // A source that could not be counted is judged by the rows the loop read from it.
    m_rowCounts.Source = m_sourceRows >= 0 ? m_sourceRows : LoopCount();
    // The target is judged by its growth since StartConvert: 1,200 rows after and 1,000 before
    // give 200.
    m_rowCounts.Target = m_writer->CountRows() - m_targetRowsBefore;
    m_rowCounts.Rejected = m_badFileCreator->RejectedRows();
}

bool TGridDataConverter::FlushWriter() {
    try {
        // Every item sends its own rows, also when the writer goes on with the next item.
        m_writer->Flush();
        m_pendingRows.clear();
    } catch (const TBatchWriteError &e) {
        // A batch error names the failed rows; they go to the bad-rows file and the flush still
        // counts as done.
        OnBatchWriteError(e);
    } catch (const std::exception &e) {
        CheckDestinationLost(e);
        // The rows the writer still held did not arrive.
        Status().SetErrorCount(Status().ErrorCount() + int(m_pendingRows.size()));
        m_pendingRows.clear();
        UpdateConvertedRows();
        AddException(e);
        return false;
    }
    TakeSealedRows();
    UpdateConvertedRows();
    return true;
}

void TGridDataConverter::Cleanup() {
    m_pendingRows.clear();
    // Each resource is checked because Cleanup can run after Init failed part way.
    if (m_badFileCreator)
        m_badFileCreator->Finish();
    if (m_reader)
        m_reader->Close();
}

bool TGridDataConverter::HasNext() {
    // A lost source ends the loop even when the reader reports more rows.
    return m_sourceLost.isEmpty() && m_reader->HasNext();
}

void TGridDataConverter::Next() {
    if (!m_sourceLost.isEmpty())
        return;
    try {
        m_reader->Next();
    } catch (const std::exception &e) {
        // Without its connection the source has no more rows to give: the loop ends there.
        if (m_reader->ConnectionLost()) {
            m_sourceLost = ExceptionMessage(e);
            // Rows through the last converted index are handled; the row Next failed to reach is
            // not.
            m_handledThrough = LastIndex();
            return;
        }
        OnReadError(e);
    }
}

void TGridDataConverter::ConvertOneRecord() {
    // Rows before the current one are handled; if the source is lost during this row, the resume
    // starts at it.
    m_handledThrough = GetCurrentIndex() - 1;
    m_writer->BeginRecord();
    for (int i = 0; i < m_fieldCount; ++i) {
        QString value;
        try {
            value = m_reader->FilteredValue(i);
        } catch (const std::exception &e) {
            Debug(QStringLiteral("TGridDataConverter.ConvertOneRecord DataReader.FilteredValue(") +
                  QString::number(i) + QStringLiteral(")"));
            if (m_reader->ConnectionLost()) {
                m_sourceLost = ExceptionMessage(e);
                // The row is dropped without an error count: HasNext then ends the loop and
                // EndConvert reports the lost source.
                return;
            }
            OnReadError(e);
            return;
        }
        try {
            m_writer->SetValue(i, value);
        } catch (const std::exception &e) {
            // Values are set in memory: their errors are the row's, whatever the connection does.
            Debug(QStringLiteral("TGridDataConverter.ConvertOneRecord DataWriter.SetValue(") +
                  QString::number(i) + QStringLiteral(")"));
            // The rows a batch writer still holds come first, so that the bad-rows file and the
            // error count follow the source's order as they do when rows are written one at a time.
            if (m_batchMode && !m_pendingRows.empty())
                FlushWriter();
            OnValueError(i, value, e);
            return;
        }
    }
    // The source index is recorded before Write so that a batch error can map a failed row's
    // offset back to its source row.
    if (m_batchMode)
        m_pendingRows.push_back(m_reader->GetIndex());
    // Rows wait for a commit only when the writer reports sealed rows.
    if (m_sealedBase >= 0)
        m_unsealedRows.push_back(m_reader->GetIndex());
    try {
        m_writer->Write();
    } catch (const TBatchWriteError &e) {
        OnBatchWriteError(e);
        TakeSealedRows();
        return;
    } catch (const std::exception &e) {
        CheckDestinationLost(e);
        LogWriteError(m_reader->GetPositionText(), ExceptionMessage(e));
        OnWriteError(e);
        if (m_batchMode) {
            // The row is counted as failed here: it is not one the writer still holds.
            m_pendingRows.pop_back();
            TrimPendingRows();
        }
        TakeSealedRows();
        return;
    }
    if (m_batchMode)
        TrimPendingRows();
    TakeSealedRows();
}

void TGridDataConverter::TakeSealedRows() {
    if (m_sealedBase < 0)
        return;
    // That many of the oldest unsealed indexes leave, never more than the list holds: with base
    // 500, the writer at 700 and 150 taken, 50 more leave.
    const qint64 sealed = m_writer->SealedRows() - m_sealedBase;
    while (m_sealedTaken < sealed && !m_unsealedRows.empty()) {
        m_unsealedRows.pop_front();
        ++m_sealedTaken;
    }
}

void TGridDataConverter::CheckDestinationLost(const std::exception &e) {
    if (m_writer->ConnectionLost())
        ThrowConnectionLost(QStringLiteral("destination"), ExceptionMessage(e));
}

void TGridDataConverter::ThrowConnectionLost(const QString &side, const QString &message) {
    TakeSealedRows();
    // Every row up to the first one not made final by a commit is in the destination or the
    // bad-rows file; a run that skips them converts each of the others exactly once.
    const int sealedThrough = m_unsealedRows.empty() ? m_handledThrough : m_unsealedRows.front() - 1;
    const qint64 committed = m_sealedBase >= 0 ? m_writer->CommittedRows() - m_committedBase : 0;
    // A commit that was under way as the connection went may or may not have been done: its rows
    // are the first of those not made final.
    const qint64 inFlight = std::min<qint64>(m_writer->InFlightRows(), qint64(m_unsealedRows.size()));
    // Two in-flight rows out of 41, 42 and 43 give 42 as the last one.
    const int lastInFlight = inFlight > 0 ? m_unsealedRows[size_t(inFlight - 1)] : 0;
    m_pendingRows.clear();
    m_unsealedRows.clear();
    Status().SetConvertedRows(int(committed));
    const int total = Status().TotalRows();
    QString text = QStringLiteral("The connection to the %1 database was lost: %2\r\n").arg(side, message);
    text += QStringLiteral("%1 rows were committed before the connection was lost").arg(committed);
    // A negative total means the source could not be counted, so the number not converted is left
    // out.
    if (total >= 0)
        text += QStringLiteral(", %1 rows were not converted").arg(total - committed);
    text += u'.';
    if (inFlight > 0)
        text += QStringLiteral("\r\nThe last %1 rows sent may have been committed as the connection was "
                               "lost: look for source rows %2 to %3 in the destination before you "
                               "convert the rest.")
                    .arg(inFlight)
                    .arg(sealedThrough + m_positionOffset + 1)
                    .arg(lastInFlight + m_positionOffset);
    // The resume skips every row through sealedThrough and loads the rest, or up to the int
    // maximum without a total: total 1,000, sealedThrough 40 and offset 0 give SkipRows=40 and
    // LoadRows=960.
    const QString resume =
        QStringLiteral("To convert the rest, run the session again with LoadRowsType=Part, "
                       "SkipRows=%1, LoadRows=%2 and LoadType=Append (the source must give its rows in "
                       "the same order as in this run).")
            .arg(sealedThrough + m_positionOffset)
            .arg(total >= 0 ? total - sealedThrough : std::numeric_limits<int>::max());
    throw TConnectionLostError(text, committed, resume);
}

void TGridDataConverter::TrimPendingRows() {
    // A negative count from the writer is treated as zero, which empties the list; the oldest
    // indexes leave first, so the newest rows the writer holds stay.
    const size_t pending = size_t(std::max(0, m_writer->PendingRowCount()));
    while (m_pendingRows.size() > pending)
        m_pendingRows.pop_front();
}

void TGridDataConverter::LogWriteError(const QString &position, const QString &message) {
    const int errors = Status().ErrorCount();
    // Only errors below DetailedWriteErrors get a full debug line; at exactly that count one
    // summary line is written, and after it none.
    if (errors < DetailedWriteErrors)
        Debug(QStringLiteral("TGridDataConverter.ConvertOneRecord DataWriter.Write ") + position +
              QStringLiteral(": ") + message);
    else if (errors == DetailedWriteErrors)
        Debug(QStringLiteral("TGridDataConverter.ConvertOneRecord DataWriter.Write Error Count>20"));
}

bool TGridDataConverter::IgnoreTotalRows() const {
    // A total of -1 means the reader could not count its rows.
    return m_reader->IgnoreTotalRows() || Status().TotalRows() == -1;
}

void TGridDataConverter::CalcTotalRows() {
    Status().SetTotalRows(m_reader->GetRecordCount());
    Debug(QStringLiteral("CalcTotalRows: ") + QString::number(Status().TotalRows()));
}

int TGridDataConverter::GetCurrentIndex() const {
    return m_reader ? m_reader->GetIndex() : 0;
}

QString TGridDataConverter::PositionText(int index) const {
    // The reader index becomes a source row: index 5 with offset 100 gives " Row 105".
    return QStringLiteral(" Row ") + QString::number(index + m_positionOffset);
}

QString TGridDataConverter::WriteErrorText(const QString &position, const QStringList &values) {
    QString text = QStringLiteral("Write Data Error, at: ") + position + QStringLiteral("\r\n");
    for (int i = 0; i < values.size(); ++i) {
        // Values are trimmed before their length is taken, so the length leaves out spaces around
        // the value.
        const QString value = values.at(i).trimmed();
        text += QStringLiteral("Col: ") + QString::number(i) + QStringLiteral("  Value: ") + value +
                QStringLiteral("  Length: ") + QString::number(value.size()) + QStringLiteral("\r\n");
    }
    return text;
}

void TGridDataConverter::OnReadError(const std::exception &e) {
    CountError();
    AddError(QStringLiteral("Read Data Error, at: ") + m_reader->GetPositionText(), ExceptionMessage(e));
}

void TGridDataConverter::OnValueError(int column, const QString &value, const std::exception &e) {
    CountError();
    const QString text = QStringLiteral("Set Value Error, at ") + m_reader->GetPositionText() +
                         QStringLiteral(", Col: ") + QString::number(column) + QStringLiteral(" [") +
                         m_reader->GetFieldName(column) + QStringLiteral("]") + QStringLiteral(", Value: ") +
                         value;
    // The whole current row goes to the bad-rows file, not only the failing value.
    m_badFileCreator->WriteCurrentRow();
    AddError(text, ExceptionMessage(e));
}

void TGridDataConverter::OnWriteError(const std::exception &e) {
    CountError();
    QStringList values;
    values.reserve(m_fieldCount);
    for (int i = 0; i < m_fieldCount; ++i)
        values.append(m_reader->GetValue(i));
    const QString text = WriteErrorText(m_reader->GetPositionText(), values);
    // A batch writer supplies its own text for the failed rows; otherwise the reader's values for
    // the row are written.
    if (m_batchMode)
        m_badFileCreator->AppendText(m_writer->GetFailedRowsText());
    else
        m_badFileCreator->WriteRow(values);
    AddError(text, ExceptionMessage(e));
}

void TGridDataConverter::OnBatchWriteError(const TBatchWriteError &e) {
    for (const TFailedRow &row : e.FailedRows()) {
        // A row's Offset indexes m_pendingRows; an offset outside it falls back to the current
        // reader index.
        const bool known = row.Offset >= 0 && size_t(row.Offset) < m_pendingRows.size();
        const int index = known ? m_pendingRows[size_t(row.Offset)] : GetCurrentIndex();
        const QString position = PositionText(index);
        LogWriteError(position, row.Message);
        CountError();
        m_badFileCreator->WriteRow(row.Values);
        AddError(WriteErrorText(position, row.Values), row.Message);
    }
    // Trimmed afterwards so the pending list again matches what the writer still holds.
    TrimPendingRows();
}

} // namespace tessaline
