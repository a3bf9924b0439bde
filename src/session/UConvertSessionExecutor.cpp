/*
 * Runs a conversion session's items and reports how each ended. Execute checks the session, primes
 * the batch outputer and the converter's status display, then ConvertAll takes one of three paths:
 * a part of another process's run (RunPartHere), groups of items in child processes of this
 * program (RunInParallel), or RunItem for each item here in turn. Every item yields a
 * TItemOutcome, kept by its place in the run, from which the totals, the failed list and the
 * resume lines are said before the session's AfterConvertAll. A child passes its outcomes back as
 * compact JSON, with byte ranges into its own log that the parent copies into the run's log.
 * RunItem resets the shared m_outcome, which SetItemStatus and ReportItemException then fill.
 */
#include "session/UConvertSessionExecutor.h"

#include "base/UException.h"
#include "base/UFolders.h"
#include "base/URunMode.h"
#include "base/UStopSignal.h"
#include "engine/UConvertItem.h"
#include "engine/UConvertOptions.h"
#include "engine/UIterativeConverter.h"
#include "log/UExceptionStat.h"
#include "log/ULog.h"
#include "session/UConvertSession.h"
#include "session/UItemMapOptions.h"
#include "session/UOutputer.h"
#include "session/USetOptions.h"

#include <algorithm>
#include <vector>

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

namespace tessaline {

const QString TConvertSessionExecutor::RunPartKey = QStringLiteral("run_part");
const QString TConvertSessionExecutor::PartResultKey = QStringLiteral("part_result");

// One converter serves every item of every run; SetSession points it at the session's conversion
// item.
TConvertSessionExecutor::TConvertSessionExecutor() : m_converter(std::make_unique<TGridDataConverter>()) {}

TConvertSessionExecutor::~TConvertSessionExecutor() = default;

void TConvertSessionExecutor::SetSession(TTaskSession *session) {
    TSessionExecutor::SetSession(session);
    // A session of another kind casts to null, so the converter gets no item and Execute throws
    // for want of a conversion session.
    m_convertSession = dynamic_cast<TConvertSession *>(session);
    m_converter->SetItem(m_convertSession ? &m_convertSession->ConvertItem() : nullptr);
}

// Text goes to the outputer, when there is one, at the given level, and to the global log always
// at debug level, whatever that level is.
void TConvertSessionExecutor::Say(const QString &text, TLogLevel level) {
    if (Outputer())
        Outputer()->Output(text, level);
    TLog::Global().Debug(text);
}

// A failing preparation is closed with the session's AfterConvertAll and reported but not
// rethrown, so ConvertAll still goes on to run the items.
void TConvertSessionExecutor::BeforeConvertAll() {
    try {
        for (const TRunNote &note : m_convertSession->BeforeConvertAll())
            Say(note.Text, note.Warning ? TLogLevel::Warn : TLogLevel::Info);
    } catch (const std::exception &e) {
        m_convertSession->AfterConvertAll();
        const QString message = ExceptionMessage(e);
        if (Outputer())
            Outputer()->Output(message, TLogLevel::Error);
        TLog::Global().Error(QStringLiteral("In ConvertSession.BeforeConvertAll, ") + message);
    }
}

// True only when ConvertAll returns; item failures are caught inside RunItem and never make it
// false, so callers read FailedItemCount for them.
bool TConvertSessionExecutor::Execute() {
    if (IsGUIMode())
        DumpTemplate();
    bool result = false;
    try {
        if (!m_convertSession)
            throw Exception(QStringLiteral("TConvertSessionExecutor.Execute: no conversion session"));
        // The whole run's count; RunPartHere replaces it with the part's count.
        m_itemCount = m_convertSession->ItemCount();
        if (m_batchOutputer) {
            m_batchOutputer->Reset();
            m_batchOutputer->SetTotal(m_itemCount);
        }
        // Only a TConvertOutputer is given the converter's live status to show.
        if (auto *outputer = dynamic_cast<TConvertOutputer *>(Outputer())) {
            outputer->SetStatus(&m_converter->Status());
            outputer->Attach();
        }
        ConvertAll();
        result = true;
    } catch (const std::exception &e) {
        const QString message = ExceptionMessage(e);
        if (Outputer())
            Outputer()->Output(message, TLogLevel::Error);
        TLog::Global().Error(QStringLiteral("In TConvertSessionExecutor.Execute, ") + message);
    }
    TExceptionStat::ReportIfErrors(QStringLiteral("Convert Has Exception."));
    return result;
}

// Writes the session's parts to "recent." plus the type's extension in the application data
// folder, then copies the written file into the debug log; every failure is only logged.
void TConvertSessionExecutor::DumpTemplate() {
    if (!m_convertSession)
        return;
    const QString path = GetAppDataFolder(QStringLiteral("Tessaline")) + QStringLiteral("recent.") +
                         m_convertSession->DefaultExt();
    QFile file(path);
    // Truncate empties any earlier dump, so the file holds only what SaveParts writes into it.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        TLog::Global().Debug(QStringLiteral("Cannot create template session file \"") + path +
                             QStringLiteral("\": ") + file.errorString());
        return;
    }
    file.write("\r\n");
    file.close();
    try {
        m_convertSession->SaveParts(path);
        QFile written(path);
        if (written.open(QIODevice::ReadOnly))
            TLog::Global().Debug(QString::fromLocal8Bit(written.readAll()));
    } catch (const std::exception &e) {
        TLog::Global().Debug(QStringLiteral("Cannot dump session file: ") + ExceptionMessage(e));
    }
}

// Besides the flag that the item loops check, the converter is stopped, so the current item ends
// between rows.
void TConvertSessionExecutor::Stop() {
    m_stopped = true;
    m_converter->Stop();
    if (Outputer())
        Outputer()->Output(QStringLiteral("Stopped"), TLogLevel::Warn);
}

bool TConvertSessionExecutor::StopAsked() const {
    // Also true once a caught SIGTERM or SIGINT has been signalled, which sets no flag here.
    return m_stopped || StopSignalled();
}

void TConvertSessionExecutor::SetParallelItems(int count, const QString &program,
                                               const TRunPartArguments &arguments) {
    // A count of 0 or below is raised to 1, which runs every item here one after the other.
    m_parallelItems = std::max(1, count);
    m_program = program;
    m_partArguments = arguments;
}

// A nonempty part makes ConvertAll run only that part and write its results to resultFile.
void TConvertSessionExecutor::SetRunPart(const QString &part, const QString &resultFile) {
    m_runPart = part;
    m_partResultFile = resultFile;
}

// Index selects the session's item; place only names it in messages. Steps in order: configure,
// convert when the item has data, AfterConvertOne, then classify.
TItemOutcome TConvertSessionExecutor::RunItem(int i, int place) {
    m_outcome = TItemOutcome();
    QString itemName;
    // A part's items are items of a run of several.
    const bool labelled = m_itemCount > 1 || !m_runPart.isEmpty();
    const QString label = labelled ? m_convertSession->GetItemLabel(i) : QString();
    if (Outputer())
        Outputer()->SetItemLabel(label);
    // Rows are left as they stand: ReportItemException has set them to 0 through SetItemStatus,
    // except where the lost-connection handler sets them afterwards.
    const auto failed = [&] {
        m_outcome.Name = itemName;
        m_outcome.Status = ItemFailed;
        return m_outcome;
    };
    try {
        m_convertSession->ConfigOne(i);
        itemName = m_convertSession->GetItemDescription();
    } catch (const std::exception &e) {
        ReportItemException(QStringLiteral("ConvertSession.ConfigOne(") + QString::number(place) +
                                QLatin1Char(')'),
                            ExceptionMessage(e));
        // With neither a description nor a label, an item at place 3 is named "Item on index: 3".
        if (itemName.isEmpty())
            itemName = label.isEmpty() ? QStringLiteral("Item on index: ") + QString::number(place) : label;
        return failed();
    }
    if (m_convertSession->CanConvertData()) {
        try {
            m_converter->Execute();
        } catch (const TConnectionLostError &e) {
            ReportItemException(QStringLiteral("GridDataConverter.Execute"),
                                itemName + QStringLiteral(": ") + e.Message());
            // The rows committed before the loss are in the destination and count.
            m_outcome.Rows = e.CommittedRows();
            m_outcome.Resume = itemName + QStringLiteral(": ") + e.Resume();
            return failed();
        } catch (const std::exception &e) {
            const QString message = ExceptionMessage(e);
            // The converter's current step, when it has one, says more than the message; it is
            // only logged at debug level with the loop count.
            const QString reason =
                m_converter->CurrentStep().isEmpty() ? message : m_converter->CurrentStep();
            TLog::Global().Debug(QString::asprintf("MaybeExceptReason: %s , DataIndex: %d. ",
                                                   qUtf8Printable(reason), m_converter->LoopCount()));
            ReportItemException(QStringLiteral("GridDataConverter.Execute"), message);
            return failed();
        }
    } else {
        // Nothing is loaded for this item: its counters must not be those of the item before.
        m_converter->Status().SetConvertedRows(0);
        m_converter->Status().SetErrorCount(0);
    }
    // The statements held back until the rows were loaded (indexes, keys) belong to the item: one
    // that fails leaves the item partly converted.
    bool finished = true;
    try {
        // A failure here does not fail the item; it only makes it Partly below.
        m_convertSession->AfterConvertOne(i);
    } catch (const std::exception &e) {
        finished = false;
        const QString message = ExceptionMessage(e);
        if (Outputer())
            Outputer()->Output(message, TLogLevel::Error);
        TLog::Global().Error(QString::asprintf("In ConvertSession.AfterConvertOne(%d), ", place) + message);
    }
    const TConvertStatus &status = m_converter->Status();
    // Failed when data was loaded and the row counts disagree; else Partly when AfterConvertOne
    // failed, the converter was stopped or any row erred (say 1000 rows with 2 errors); else
    // Success.
    QString itemStatus = ItemSuccess;
    if (m_convertSession->CanConvertData() && !ReportRowCounts())
        itemStatus = ItemFailed;
    else if (!finished || m_converter->IsStopped() || status.ErrorCount() > 0)
        itemStatus = ItemPartly;
    SetItemStatus(itemStatus);
    m_outcome.Name = itemName;
    // Overwrites the 0 that SetItemStatus gives a failed item, so rows of an item failed by its
    // counts still go into the run's total.
    m_outcome.Rows = status.ConvertedRows();
    return m_outcome;
}

void TConvertSessionExecutor::ConvertAll() {
    if (!m_runPart.isEmpty()) {
        RunPartHere();
        return;
    }
    // The plural word for the source type, used in the run's summary lines.
    const QString word = TConvertTypeOptions::PluralWord(m_convertSession->ConvertTypeOptions().SourceType());
    m_totalRecords = 0;
    Say(QStringLiteral("Start Convert"));
    BeforeConvertAll();
    // By place of the run's order; an item that never started has none.
    QList<std::optional<TItemOutcome>> outcomes(m_itemCount);
    // Groups are asked for only when more than one process is allowed, arguments to start them are
    // set and there is more than one item.
    const QList<QList<int>> groups = m_parallelItems > 1 && m_partArguments && m_itemCount > 1
                                         ? m_convertSession->ItemMapOptions().IndependentGroups()
                                         : QList<QList<int>>();
    if (!groups.isEmpty())
        Say(QStringLiteral("Parallel items: %1 (%2 groups)").arg(m_parallelItems).arg(groups.size()));
    // A single group means the items depend on each other, so they run here one after another even
    // after the "Parallel items" line.
    if (groups.size() > 1) {
        RunInParallel(groups, outcomes);
    } else {
        // A stop ends the loop before the next item; items never started keep no outcome.
        for (int i = 0; i < m_itemCount && !StopAsked(); ++i)
            outcomes[i] = RunItem(i, i);
    }
    if (Outputer())
        Outputer()->SetItemLabel(QString());
    // Cleared so that the next run does not stop at once.
    m_stopped = false;
    QStringList failedItems;
    QStringList succeededItems;
    QStringList resumes;
    int started = 0;
    for (const std::optional<TItemOutcome> &outcome : std::as_const(outcomes)) {
        if (!outcome)
            continue;
        ++started;
        m_totalRecords += outcome->Rows;
        (outcome->Status == ItemSuccess ? succeededItems : failedItems).append(outcome->Name);
        if (!outcome->Resume.isEmpty())
            resumes.append(outcome->Resume);
    }
    // Failed and partly failed items plus those never started: of 5 items with 3 started and 1 of
    // them Partly, 1 + 2 = 3.
    m_failedItemCount = int(failedItems.size()) + (m_itemCount - started);
    Say(QStringLiteral("Total Convert Records: ") + QString::number(m_totalRecords));
    Say(QStringLiteral("End Convert"));
    if (m_itemCount > 1) {
        const qsizetype failed = failedItems.size();
        Say(QStringLiteral("Total ") + QString::number(m_itemCount) + QLatin1Char(' ') + word);
        Say(QStringLiteral("Converted ") + QString::number(started) + QLatin1Char(' ') + word);
        // Started minus failed, since both Partly and Failed fall into failedItems.
        Say(QStringLiteral("Succeeded ") + QString::number(started - failed) + QLatin1Char(' ') + word);
        Say(QStringLiteral("Failed (partly) ") + QString::number(failed) + QLatin1Char(' ') + word);
        if (failed > 0) {
            Say(QStringLiteral("Failed (partly) ") + word + QLatin1Char(':'), TLogLevel::Error);
            for (const QString &name : failedItems)
                Say(name, TLogLevel::Error);
        }
    }
    // Last, so that the log ends with what finishes the job.
    for (const QString &resume : resumes)
        Say(resume, TLogLevel::Error);
    if (m_batchOutputer)
        m_batchOutputer->Finish(m_totalRecords);
    // The source set gets the names of the succeeded items only.
    m_convertSession->SourceSetOptions().AfterConvertAll(succeededItems);
    m_convertSession->AfterConvertAll();
}

namespace {

qint64 FileSize(const QString &fileName) {
    // An empty name gives 0, and QFileInfo gives 0 for a file that does not exist.
    return fileName.isEmpty() ? 0 : QFileInfo(fileName).size();
}

// Bytes in [from, to); empty when the range is empty or the file cannot be opened or sought.
QByteArray FileBytes(const QString &fileName, qint64 from, qint64 to) {
    QFile file(fileName);
    if (to <= from || !file.open(QIODevice::ReadOnly) || !file.seek(from))
        return {};
    return file.read(to - from);
}

QJsonObject OutcomeToJson(const TItemOutcome &outcome) {
    // Counts and offsets go as strings, because JSON numbers are doubles and would lose exactness
    // on large 64-bit values.
    return {{QStringLiteral("name"), outcome.Name},
            {QStringLiteral("status"), outcome.Status},
            {QStringLiteral("rows"), QString::number(outcome.Rows)},
            {QStringLiteral("resume"), outcome.Resume},
            {QStringLiteral("source"), outcome.SourceName},
            {QStringLiteral("dest"), outcome.DestName},
            {QStringLiteral("logFrom"), QString::number(outcome.LogFrom)},
            {QStringLiteral("logTo"), QString::number(outcome.LogTo)}};
}

// A missing key reads as an empty string, and as 0 for the numbers.
TItemOutcome OutcomeFromJson(const QJsonObject &object) {
    TItemOutcome outcome;
    outcome.Name = object.value(QStringLiteral("name")).toString();
    outcome.Status = object.value(QStringLiteral("status")).toString();
    outcome.Rows = object.value(QStringLiteral("rows")).toString().toLongLong();
    outcome.Resume = object.value(QStringLiteral("resume")).toString();
    outcome.SourceName = object.value(QStringLiteral("source")).toString();
    outcome.DestName = object.value(QStringLiteral("dest")).toString();
    outcome.LogFrom = object.value(QStringLiteral("logFrom")).toString().toLongLong();
    outcome.LogTo = object.value(QStringLiteral("logTo")).toString().toLongLong();
    return outcome;
}

//! A group of items running in a process of its own.
struct TRunningPart {
    // Places in the whole run; entry k belongs to the k-th item of the result file.
    QList<int> Places;
    // The items' labels joined by ", ", naming the process in its error messages.
    QString Labels;
    // The JSON that the child's RunPartHere writes.
    QString ResultFile;
    // The child's own log; each item's lines in it lie between its LogFrom and LogTo.
    QString LogFile;
    //! What the process wrote to standard error: the one line of a run that could not start.
    QString ErrorFile;
    std::unique_ptr<QProcess> Process;
};

} // namespace

// Runs in a child process: reads the places and the map's part, runs the items, then writes one
// JSON object with the outcomes and any setup error.
void TConvertSessionExecutor::RunPartHere() {
    m_totalRecords = 0;
    QJsonArray items;
    QStringList succeededItems;
    int failed = 0;
    QString error;
    // "places in the whole run|the item map's part", so that messages name the items by the places
    // the whole run gives them.
    QList<int> places;
    // A part such as "4,7|..." gives places 4 and 7; the text after the first '|' goes to the item
    // map.
    for (const QString &place : m_runPart.section(QLatin1Char('|'), 0, 0).split(QLatin1Char(',')))
        places.append(place.toInt());
    try {
        m_itemCount =
            m_convertSession->ItemMapOptions().PrepareRunPart(m_runPart.section(QLatin1Char('|'), 1));
        // The places must match the map's items one to one; on a mismatch no item runs, but the
        // error still reaches the parent through the result file.
        if (places.size() != m_itemCount)
            throw Exception(QStringLiteral("No items of this session: ") + m_runPart);
    } catch (const std::exception &e) {
        error = ExceptionMessage(e);
        m_itemCount = 0;
        Say(error, TLogLevel::Error);
    }
    for (int i = 0; i < m_itemCount && !StopAsked(); ++i) {
        // The log's size before and after the item bounds the item's lines, which the parent later
        // cuts out of this log.
        const qint64 from = FileSize(Outputer() ? Outputer()->LogFile() : QString());
        TItemOutcome outcome = RunItem(i, places.at(i));
        outcome.LogFrom = from;
        outcome.LogTo = FileSize(Outputer() ? Outputer()->LogFile() : QString());
        m_totalRecords += outcome.Rows;
        if (outcome.Status == ItemSuccess)
            succeededItems.append(outcome.Name);
        else
            ++failed;
        items.append(OutcomeToJson(outcome));
    }
    // A setup error counts as one failure, since no item ran: m_itemCount is 0 and failed is 1.
    m_failedItemCount = failed + (m_itemCount - int(items.size())) + (error.isEmpty() ? 0 : 1);
    if (Outputer())
        Outputer()->SetItemLabel(QString());
    // Written even after a stop or an error; when it cannot be written, the parent finds no result
    // and fails every item of the part.
    QFile file(m_partResultFile);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        file.write(
            QJsonDocument(QJsonObject{{QStringLiteral("items"), items}, {QStringLiteral("error"), error}})
                .toJson(QJsonDocument::Compact));
        file.close();
    } else {
        Say(QStringLiteral("Cannot write file \"%1\". %2").arg(m_partResultFile, file.errorString()),
            TLogLevel::Error);
    }
    m_convertSession->SourceSetOptions().AfterConvertAll(succeededItems);
    m_convertSession->AfterConvertAll();
}

void TConvertSessionExecutor::RunInParallel(const QList<QList<int>> &groups,
                                            QList<std::optional<TItemOutcome>> &outcomes) {
    // QTemporaryDir removes the folder with every part's files when this function returns.
    const QTemporaryDir folder;
    // Thrown before any process starts; Execute's handler reports it.
    if (!folder.isValid())
        throw Exception(QStringLiteral("Cannot make a folder for the parallel items: ") +
                        folder.errorString());
    TItemMapOptions &map = m_convertSession->ItemMapOptions();
    std::vector<TRunningPart> running;
    qsizetype next = 0;
    bool stopping = false;
    const auto start = [&](const QList<int> &places) {
        TRunningPart part;
        part.Places = places;
        QStringList labels;
        for (const int place : places)
            labels.append(m_convertSession->GetItemLabel(place));
        part.Labels = labels.join(QStringLiteral(", "));
        // Next is already past this group here (it was incremented in the call), so the stems run
        // 1, 2, ... one per group.
        const QString stem = folder.filePath(QString::number(next));
        part.ResultFile = stem + QStringLiteral(".json");
        part.LogFile = stem + QStringLiteral(".log");
        part.Process = std::make_unique<QProcess>();
        part.Process->setProgram(m_program);
        QStringList placeTexts;
        for (const int place : places)
            placeTexts.append(QString::number(place));
        part.Process->setArguments(
            m_partArguments(placeTexts.join(QLatin1Char(',')) + QLatin1Char('|') + map.RunPart(places),
                            part.ResultFile, part.LogFile));
        // Standard output is dropped; standard error is kept in the .err file for a process that
        // fails before it can log.
        part.Process->setStandardOutputFile(QProcess::nullDevice());
        part.ErrorFile = stem + QStringLiteral(".err");
        part.Process->setStandardErrorFile(part.ErrorFile);
        part.Process->start();
        running.push_back(std::move(part));
    };
    const auto finish = [&](TRunningPart &part) {
        const QJsonObject result = [&] {
            QFile file(part.ResultFile);
            return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object()
                                                  : QJsonObject();
        }();
        const QJsonArray items = result.value(QStringLiteral("items")).toArray();
        // Each reported item's log lines are copied into the run's log as one block, then it is
        // reported and stored at its place.
        for (qsizetype k = 0; k < items.size() && k < part.Places.size(); ++k) {
            TItemOutcome outcome = OutcomeFromJson(items.at(k).toObject());
            if (Outputer())
                Outputer()->OutputLogged(FileBytes(part.LogFile, outcome.LogFrom, outcome.LogTo));
            ReportOutcome(outcome);
            outcomes[part.Places.at(k)] = outcome;
        }
        const bool ended = part.Process->exitStatus() == QProcess::NormalExit;
        // A result without an error means every listed item has its outcome, and nothing more is
        // said.
        if (!result.isEmpty() && result.value(QStringLiteral("error")).toString().isEmpty())
            return;
        // The process ended before it could say how its items went: its whole log stays in the run's.
        if (Outputer()) {
            Outputer()->OutputLogged(FileBytes(part.LogFile, 0, FileSize(part.LogFile)));
            const QString standardError =
                QString::fromLocal8Bit(FileBytes(part.ErrorFile, 0, FileSize(part.ErrorFile))).trimmed();
            if (!standardError.isEmpty())
                Outputer()->Output(standardError, TLogLevel::Error);
            // A process that crashed has no exit code worth saying and is reported with -1.
            Outputer()->Output(part.Process->error() == QProcess::FailedToStart
                                   ? QStringLiteral("Cannot start the process of %1: %2")
                                         .arg(part.Labels, part.Process->errorString())
                                   : QStringLiteral("The process of %1 ended with exit code %2")
                                         .arg(part.Labels)
                                         .arg(ended ? part.Process->exitCode() : -1),
                               TLogLevel::Error);
        }
        // Items the result does not cover get a Failed outcome named by their label, so they count
        // as started and failed rather than never started.
        for (qsizetype k = items.size(); k < part.Places.size(); ++k) {
            const int place = part.Places.at(k);
            const TItemNames names = map.ItemNames(place);
            TItemOutcome outcome;
            outcome.Name = m_convertSession->GetItemLabel(place);
            outcome.Status = ItemFailed;
            outcome.SourceName = names.Source;
            outcome.DestName = names.Dest;
            ReportOutcome(outcome);
            outcomes[place] = outcome;
        }
    };
    // Loops while groups remain to start (unless stopping) or any process still runs.
    while ((next < groups.size() && !stopping) || !running.empty()) {
        // Starts groups until m_parallelItems processes run.
        while (!stopping && next < groups.size() && qsizetype(running.size()) < m_parallelItems)
            start(groups.at(next++));
        // After a stop no group is started again; groups never started keep no outcome and count
        // as never started.
        if (!stopping && StopAsked()) {
            // Each part ends its item between rows, as a run here would.
            stopping = true;
            // Stop already said "Stopped"; a signal comes without the flag and is said here.
            if (!m_stopped)
                Say(QStringLiteral("Stopped"), TLogLevel::Warn);
            for (TRunningPart &part : running)
                part.Process->terminate();
        }
        for (auto at = running.begin(); at != running.end();) {
            // Waits up to 50 ms per process; one that ended, or never ran because it failed to
            // start, is finished and removed.
            if (at->Process->state() != QProcess::NotRunning && !at->Process->waitForFinished(50)) {
                ++at;
                continue;
            }
            finish(*at);
            at = running.erase(at);
        }
    }
}

// Without a batch outputer nothing is reported; a failed item's rows are never given to it.
void TConvertSessionExecutor::ReportOutcome(const TItemOutcome &outcome) {
    if (!m_batchOutputer)
        return;
    m_batchOutputer->StartItem(outcome.SourceName);
    m_batchOutputer->SetItemStatus(outcome.Status);
    if (outcome.Status != ItemFailed)
        m_batchOutputer->SetItemRecords(outcome.Rows);
    m_batchOutputer->SetItemDest(outcome.DestName);
}

// Also marks the current item Failed, which reports it to the batch outputer through
// SetItemStatus.
void TConvertSessionExecutor::ReportItemException(const QString &place, const QString &message) {
    if (TOutputer *outputer = Outputer()) {
        outputer->Output(QStringLiteral("Convert Failed"), TLogLevel::Error);
        outputer->Output(QStringLiteral("ConvertSessionExecutor.Convert ") + place +
                             QStringLiteral(" Exception"),
                         TLogLevel::Error);
        outputer->Output(message, TLogLevel::Error);
        if (message.trimmed() == QStringLiteral("I/O error 32"))
            outputer->Output(QStringLiteral("Please close data file if it is opened in other application."),
                             TLogLevel::Error);
    }
    SetItemStatus(ItemFailed);
    TLog::Global().Error(QStringLiteral("In ") + place + QStringLiteral(", ") + message);
}

bool TConvertSessionExecutor::ReportRowCounts() {
    // An item whose options do not ask for validation, or whose counts were not taken, passes.
    if (!m_convertSession->ConvertItem().Validates())
        return true;
    const QString prefix = QStringLiteral("Validate: ") + m_convertSession->GetItemDestName();
    const TRowCounts &counts = m_converter->RowCounts();
    if (!counts.Counted) {
        Say(prefix + QStringLiteral(" not counted"));
        return true;
    }
    QString line = prefix + QStringLiteral(" source ") + QString::number(counts.Source) +
                   QStringLiteral(", target ") + QString::number(counts.Target);
    if (counts.Rejected > 0)
        line += QStringLiteral(", rejected ") + QString::number(counts.Rejected);
    const qint64 missing = counts.Missing();
    if (missing == 0) {
        Say(line);
        return true;
    }
    // A missing count of 3 adds ", 3 rows missing"; -2 adds ", 2 rows more than the source";
    // either way the item fails.
    line += missing > 0 ? QStringLiteral(", %1 rows missing").arg(missing)
                        : QStringLiteral(", %1 rows more than the source").arg(-missing);
    Say(line);
    TLog::Global().Error(line);
    return false;
}

// Reads the current item's names from the session, so it holds only after ConfigOne has pointed
// the session at the item.
void TConvertSessionExecutor::SetItemStatus(const QString &status) {
    m_outcome.Status = status;
    m_outcome.SourceName = m_convertSession->GetItemSourceName();
    m_outcome.DestName = m_convertSession->GetItemDestName();
    m_outcome.Rows = status != ItemFailed ? m_converter->Status().ConvertedRows() : 0;
    ReportOutcome(m_outcome);
}

} // namespace tessaline
