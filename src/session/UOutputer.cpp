/*
 * Turns a run's events into log lines, message-box lines and progress display updates. The base
 * outputer appends level-prefixed lines to the log file. The convert outputers install handlers
 * for the five events on the status object set before Attach, then report errors, start, progress
 * and finish. The batch outputers track per-item results, and the list forwards each call to its
 * members in the order they were added.
 */
#include "session/UOutputer.h"

#include "engine/UConvertStatus.h"
#include "log/ULogAppender.h"

namespace tessaline {

// With no log file nothing is written, not even errors; the progress outputer's override still
// hands the line to OnMessage first.
void TOutputer::Output(const QString &text, TLogLevel level) {
    if (m_logFile.isEmpty())
        return;
    // Only error-level lines carry the item label: label "a -> b" and text "bad row" give "a -> b:
    // bad row" after the level prefix, while info lines stay unlabelled.
    const bool labelled = level >= TLogLevel::Error && !m_itemLabel.isEmpty();
    AppendLogLine(m_logFile,
                  LogLevelPrefix(level) + (labelled ? m_itemLabel + QStringLiteral(": ") + text : text));
}

void TOutputer::OutputLogged(const QByteArray &lines) {
    AppendLoggedLines(m_logFile, lines);
}

void TConvertOutputer::Attach() {
    if (!m_status)
        return;
    // The handlers capture this, so the outputer must outlive every event the status raises after
    // Attach; calling Attach again replaces the handlers.
    m_status->OnError = [this](TConvertStatus &status) { OnError(status); };
    m_status->OnNotice = [this](TConvertStatus &status) { OnNotice(status); };
    m_status->OnStart = [this](TConvertStatus &status) { OnStart(status); };
    m_status->OnFinish = [this](TConvertStatus &status) { OnFinish(status); };
    m_status->OnProgress = [this](TConvertStatus &status) { OnProgress(status); };
}

QString TConvertOutputer::ElapsedText(const TConvertStatus &status) {
    // FormatSpan clamps a negative elapsed time to zero.
    return TGUIProgressMonitor::FormatSpan(qint64(status.GetElapsed()));
}

void TLogConvertOutputer::OnError(TConvertStatus &status) {
    Output(status.LastErrorText(), TLogLevel::Error);
}

void TLogConvertOutputer::OnNotice(TConvertStatus &status) {
    // The one notice is the error budget running out: the item ends partly loaded.
    Output(status.NoticeText(), TLogLevel::Error);
}

void TLogConvertOutputer::OnFinish(TConvertStatus &status) {
    // The reader and writer descriptions are logged before the summary, and only when both are
    // present.
    if (!status.ReaderDesc().isEmpty() && !status.WriterDesc().isEmpty()) {
        Output(status.ReaderDesc());
        Output(status.WriterDesc());
    }
    QString line = QString::number(status.ConvertedRows()) + QStringLiteral(" records") +
                   QStringLiteral("    Elapsed: ") + ElapsedText(status);
    // Any failed row turns the summary into an error-level line, so a search for the error level
    // also finds partly loaded items; 1000 rows with 3 failures give "1000 records    Elapsed:
    // 00:00:05.  3 rows can not convert."
    if (status.ErrorCount() > 0)
        line += QStringLiteral(".  ") + QString::number(status.ErrorCount()) +
                QStringLiteral(" rows can not convert.");
    Output(line, status.ErrorCount() > 0 ? TLogLevel::Error : TLogLevel::Info);
}

void TProgressConvertOutputer::Clear() {
    // Only the message box and the monitor's bar and texts are cleared; the monitor's total, step
    // and clock stay as they were.
    if (OnClearMessages)
        OnClearMessages();
    m_monitor.Reset();
}

void TProgressConvertOutputer::Output(const QString &text, TLogLevel level) {
    // Every line, whatever its level, reaches the message box, even when no log file is set.
    if (OnMessage)
        OnMessage(text);
    TConvertOutputer::Output(text, level);
}

void TProgressConvertOutputer::OnError(TConvertStatus &status) {
    Output(status.LastErrorText(), TLogLevel::Error);
}

void TProgressConvertOutputer::OnStart(TConvertStatus &status) {
    m_monitor.StartClock();
    // A negative total is passed as -1 so the monitor treats it as unknown, and StepForTotal gives
    // 100 for it; Progress(0) then shows the first info, since 0 is a multiple of any step.
    m_monitor.SetMax(status.TotalRows() < 0 ? -1 : status.TotalRows());
    m_monitor.SetStep(TGUIProgressMonitor::StepForTotal(status.TotalRows()));
    m_monitor.Progress(0);
}

void TProgressConvertOutputer::OnProgress(TConvertStatus &status) {
    m_monitor.Progress(status.ConvertedRows());
}

void TProgressConvertOutputer::OnFinish(TConvertStatus &status) {
    // The total is set again, so an unknown total stays unknown and Done sizes the bar to the
    // converted count.
    m_monitor.SetMax(status.TotalRows());
    m_monitor.Done(status.ConvertedRows());
    QString info = QString::number(status.ConvertedRows()) + QStringLiteral(" records") +
                   QStringLiteral(",    Elapsed: ") + ElapsedText(status);
    if (!status.ReaderDesc().isEmpty() && !status.WriterDesc().isEmpty())
        info += QStringLiteral(".    ") + status.ReaderDesc() + QStringLiteral(",    ") + status.WriterDesc();
    info += QStringLiteral(".    ");
    if (status.ErrorCount() > 0)
        info += QString::number(status.ErrorCount()) + QStringLiteral(" rows can not convert.");
    m_monitor.SetInfo(info);
    Output(info);
    // The note points to the log when an error text exists, is followed by any notice, and is
    // shown only when something is in it.
    QString note;
    if (!status.LastErrorText().isEmpty())
        note = QStringLiteral("Error, please see log.    ");
    note += status.NoticeText();
    if (!note.isEmpty())
        m_monitor.ShowNote(note);
}

void TBatchOutputerList::StartItem(const QString &itemName) {
    for (TBatchOutputer *outputer : m_outputers)
        outputer->StartItem(itemName);
}

void TBatchOutputerList::SetItemStatus(const QString &status) {
    for (TBatchOutputer *outputer : m_outputers)
        outputer->SetItemStatus(status);
}

void TBatchOutputerList::SetItemRecords(qint64 count) {
    for (TBatchOutputer *outputer : m_outputers)
        outputer->SetItemRecords(count);
}

void TBatchOutputerList::SetItemDest(const QString &destName) {
    for (TBatchOutputer *outputer : m_outputers)
        outputer->SetItemDest(destName);
}

void TBatchOutputerList::Reset() {
    for (TBatchOutputer *outputer : m_outputers)
        outputer->Reset();
}

void TBatchOutputerList::SetTotal(int itemCount) {
    for (TBatchOutputer *outputer : m_outputers)
        outputer->SetTotal(itemCount);
}

void TBatchOutputerList::Finish(qint64 totalRecords) {
    for (TBatchOutputer *outputer : m_outputers)
        outputer->Finish(totalRecords);
}

void TBatchOutputerList::ShowNote(const QString &text) {
    for (TBatchOutputer *outputer : m_outputers)
        outputer->ShowNote(text);
}

TProgressBatchOutputer::TProgressBatchOutputer(const QString &itemsWord) {
    // A step of 1 lets every finished item move the display.
    m_monitor.SetUnit(itemsWord);
    m_monitor.SetStep(1);
}

void TProgressBatchOutputer::StartItem(const QString &itemName) {
    m_itemName = itemName;
    m_destName.clear();
    m_records = 0;
}

void TProgressBatchOutputer::SetItemStatus(const QString &status) {
    // Every status other than ItemFailed counts the item as done, ItemPartly included.
    if (status != ItemFailed)
        ++m_doneItems;
    ShowWhenKnown();
}

void TProgressBatchOutputer::SetItemRecords(qint64 count) {
    m_records = count;
    ShowWhenKnown();
}

void TProgressBatchOutputer::SetItemDest(const QString &destName) {
    m_destName = destName;
    ShowWhenKnown();
}

void TProgressBatchOutputer::ShowWhenKnown() {
    // The display moves only once the current item has a name and a destination; StartItem clears
    // the destination, so a status set before SetItemDest does not show until the destination
    // arrives.
    if (!m_itemName.isEmpty() && !m_destName.isEmpty())
        m_monitor.Progress(m_doneItems);
}

void TProgressBatchOutputer::Reset() {
    // The clock restarts here, so elapsed and remaining time count from the batch's start; the
    // maximum waits for SetTotal.
    m_monitor.Reset();
    m_monitor.StartClock();
    m_itemName.clear();
    m_destName.clear();
    m_records = 0;
    m_doneItems = 0;
}

void TProgressBatchOutputer::SetTotal(int itemCount) {
    m_monitor.SetMax(itemCount);
}

void TProgressBatchOutputer::Finish(qint64 totalRecords) {
    // The total is appended to whatever info text the last Progress wrote.
    m_monitor.AppendInfo(QStringLiteral("Total Records: ") + QString::number(totalRecords));
}

} // namespace tessaline
