#pragma once

#include "log/ULogAppender.h"

#include <functional>
#include <memory>
#include <optional>

#include <QList>
#include <QString>
#include <QStringList>

namespace tessaline {

class TBatchOutputer;
class TConvertOutputer;
class TConvertSession;
class TGridDataConverter;
class TOutputer;
class TTaskSession;

//! Runs a prepared session and reports through an outputer (not owned).
class TSessionExecutor {
public:
    virtual ~TSessionExecutor() = default;

    virtual void SetSession(TTaskSession *session) { m_session = session; }
    virtual bool Execute() = 0;
    virtual void Stop() = 0;
    virtual void ConvertAll() = 0;
    void SetOutputer(TOutputer *outputer) { m_outputer = outputer; }

protected:
    TTaskSession *Session() const { return m_session; }
    TOutputer *Outputer() const { return m_outputer; }

private:
    TTaskSession *m_session = nullptr;
    TOutputer *m_outputer = nullptr;
};

//! Starts this program again for part of a run: the arguments that run the same session file with
//! the same logons, adding the part, the file for its results and the log of its own.
using TRunPartArguments =
    std::function<QStringList(const QString &part, const QString &resultFile, const QString &logFile)>;

//! How one item of a run ended.
struct TItemOutcome {
    //! The item's description, as the list of failed items names it.
    QString Name;
    QString Status;
    //! Rows that count into the run's total.
    qint64 Rows = 0;
    //! What to run to finish the item's job, when a lost connection ended it.
    QString Resume;
    QString SourceName;
    QString DestName;
    //! Where the item's lines are in the log of the process that ran it (a part's), in bytes.
    qint64 LogFrom = 0;
    qint64 LogTo = 0;
};

//! Runs a conversion session item after item through the row loop: each item is configured by the
//! session, converted, finished and classified "Success", "Partly" or "Failed"; a failing item never
//! ends the run. Runs on the main thread; Stop may come from a window event between rows, and from
//! SIGTERM or SIGINT once they are caught.
//!
//! With parallel items, the groups of items that may run alongside each other (the item map's) run
//! up to that many at once, each group in a process of this program of its own with its own
//! connections; the log takes each item's lines as one block when its group ends, and the totals,
//! the list of failed items and the classification are those of a run one item after another.
class TConvertSessionExecutor : public TSessionExecutor {
public:
    //! Keys of the command line that make a process run part of another's run.
    static const QString RunPartKey;
    static const QString PartResultKey;

    TConvertSessionExecutor();
    ~TConvertSessionExecutor() override;

    void SetSession(TTaskSession *session) override;
    //! Not owned; may be absent.
    void SetBatchOutputer(TBatchOutputer *outputer) { m_batchOutputer = outputer; }
    bool Execute() override;
    void Stop() override;
    void ConvertAll() override;
    //! Up to count groups of items at once, each in a process the program and arguments start
    //! (count 1: every item here, one after the other).
    void SetParallelItems(int count, const QString &program, const TRunPartArguments &arguments);
    //! Runs only the items of part (of another process's run) and writes how each ended to
    //! resultFile.
    void SetRunPart(const QString &part, const QString &resultFile);

    TGridDataConverter &Converter() const { return *m_converter; }
    qint64 TotalRecords() const { return m_totalRecords; }
    int ItemCount() const { return m_itemCount; }
    //! Items of the last run that failed, partly failed or never started because the run stopped.
    int FailedItemCount() const { return m_failedItemCount; }

private:
    //! Converts item index of the run and says how it ended (batch outputer included); messages
    //! name it by its place in the whole run.
    TItemOutcome RunItem(int index, int place);
    //! The run's items in groups, several at once, each group in a process of its own; outcomes
    //! by place of the run's order, absent for the items that never started.
    void RunInParallel(const QList<QList<int>> &groups, QList<std::optional<TItemOutcome>> &outcomes);
    //! The items of the part, and the result file.
    void RunPartHere();
    void ReportOutcome(const TItemOutcome &outcome);
    bool StopAsked() const;
    void DumpTemplate();
    void Say(const QString &text, TLogLevel level = TLogLevel::Info);
    //! The session's preparation of the run, with its notes said; a failure leaves the items in
    //! the session's order.
    void BeforeConvertAll();
    void ReportItemException(const QString &place, const QString &message);
    //! Sets the current item's status, names and records into m_outcome and tells the batch outputer.
    void SetItemStatus(const QString &status);
    //! Says the loaded item's row counts when its options ask for them; false when they disagree.
    bool ReportRowCounts();

    TConvertSession *m_convertSession = nullptr;
    std::unique_ptr<TGridDataConverter> m_converter;
    TBatchOutputer *m_batchOutputer = nullptr;
    int m_itemCount = 0;
    int m_failedItemCount = 0;
    bool m_stopped = false;
    qint64 m_totalRecords = 0;
    TItemOutcome m_outcome;
    int m_parallelItems = 1;
    QString m_program;
    TRunPartArguments m_partArguments;
    QString m_runPart;
    QString m_partResultFile;
};

} // namespace tessaline
