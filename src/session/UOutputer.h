#pragma once

#include "log/ULogAppender.h"
#include "session/UProgressMonitor.h"

#include <functional>
#include <vector>

#include <QString>

namespace tessaline {

class TConvertStatus;

//! Where a session run reports: every text it outputs is appended, time-stamped and with its level
//! ("[info]\t", "[error]\t"), to LogFile (when one is set), so that a search for the error level finds
//! every failure. Used on the thread of the run.
class TOutputer {
public:
    virtual ~TOutputer() = default;

    const QString &LogFile() const { return m_logFile; }
    void SetLogFile(const QString &fileName) { m_logFile = fileName; }

    //! The item the run is at, "source -> destination", put before every error line while the
    //! session has several items; empty for none.
    void SetItemLabel(const QString &label) { m_itemLabel = label; }

    virtual void Attach() = 0;
    virtual void Clear() {}
    virtual void Output(const QString &text, TLogLevel level = TLogLevel::Info);
    //! Lines another process logged for this run, appended to LogFile as they were written.
    void OutputLogged(const QByteArray &lines);

private:
    QString m_logFile;
    QString m_itemLabel;
};

//! An outputer that follows the row loop's status object through its five events.
class TConvertOutputer : public TOutputer {
public:
    virtual void OnError(TConvertStatus &status) = 0;
    virtual void OnNotice(TConvertStatus &status) = 0;
    virtual void OnStart(TConvertStatus &status) = 0;
    virtual void OnFinish(TConvertStatus &status) = 0;
    virtual void OnProgress(TConvertStatus &status) = 0;
    //! Not owned.
    void SetStatus(TConvertStatus *status) { m_status = status; }
    TConvertStatus *Status() const { return m_status; }

    //! Makes the five events of the status object call this outputer.
    void Attach() override;

    //! The elapsed time of a status as the outputers show it.
    static QString ElapsedText(const TConvertStatus &status);

private:
    TConvertStatus *m_status = nullptr;
};

//! The command line's outputer: errors, notices and each item's result go to the run's log file.
class TLogConvertOutputer : public TConvertOutputer {
public:
    void OnError(TConvertStatus &status) override;
    void OnNotice(TConvertStatus &status) override;
    void OnStart(TConvertStatus &) override {}
    void OnFinish(TConvertStatus &status) override;
    void OnProgress(TConvertStatus &) override {}
};

//! The window's outputer: a progress display and a message box (lines handed to OnMessage), and the
//! session's log file.
class TProgressConvertOutputer : public TConvertOutputer {
public:
    //! A line for the message box; empty text after Clear.
    std::function<void(const QString &line)> OnMessage;
    std::function<void()> OnClearMessages;

    TGUIProgressMonitor &Monitor() { return m_monitor; }

    void Clear() override;
    void Output(const QString &text, TLogLevel level = TLogLevel::Info) override;
    void OnError(TConvertStatus &status) override;
    void OnNotice(TConvertStatus &) override {}
    void OnStart(TConvertStatus &status) override;
    void OnFinish(TConvertStatus &status) override;
    void OnProgress(TConvertStatus &status) override;

private:
    TGUIProgressMonitor m_monitor;
};

//! How an item ended, as the batch outputers are told.
inline const QString ItemSuccess = QStringLiteral("Success");
inline const QString ItemPartly = QStringLiteral("Partly");
inline const QString ItemFailed = QStringLiteral("Failed");

//! Per-item results of a session of many items.
class TBatchOutputer {
public:
    virtual ~TBatchOutputer() = default;
    virtual void StartItem(const QString &itemName) = 0;
    virtual void SetItemStatus(const QString &status) = 0;
    virtual void SetItemRecords(qint64 count) = 0;
    virtual void SetItemDest(const QString &destName) = 0;
    virtual void Reset() = 0;
    virtual void SetTotal(int itemCount) = 0;
    virtual void Finish(qint64 totalRecords) = 0;
    virtual void ShowNote(const QString &text) = 0;
};

//! Hands every call to each of its outputers (not owned), in the order they were added: one run can
//! show its items in a grid and in a progress bar at once.
class TBatchOutputerList : public TBatchOutputer {
public:
    void Add(TBatchOutputer *outputer) { m_outputers.push_back(outputer); }
    bool Empty() const { return m_outputers.empty(); }
    void Clear() { m_outputers.clear(); }

    void StartItem(const QString &itemName) override;
    void SetItemStatus(const QString &status) override;
    void SetItemRecords(qint64 count) override;
    void SetItemDest(const QString &destName) override;
    void Reset() override;
    void SetTotal(int itemCount) override;
    void Finish(qint64 totalRecords) override;
    void ShowNote(const QString &text) override;

private:
    std::vector<TBatchOutputer *> m_outputers;
};

//! A second progress display over the items of a session.
class TProgressBatchOutputer : public TBatchOutputer {
public:
    //! The items' plural word ("tables") is the display's unit.
    explicit TProgressBatchOutputer(const QString &itemsWord);

    TGUIProgressMonitor &Monitor() { return m_monitor; }
    int DoneItems() const { return m_doneItems; }

    void StartItem(const QString &itemName) override;
    void SetItemStatus(const QString &status) override;
    void SetItemRecords(qint64 count) override;
    void SetItemDest(const QString &destName) override;
    void Reset() override;
    void SetTotal(int itemCount) override;
    void Finish(qint64 totalRecords) override;
    void ShowNote(const QString &text) override { m_monitor.ShowNote(text); }

private:
    void ShowWhenKnown();

    TGUIProgressMonitor m_monitor;
    QString m_itemName;
    QString m_destName;
    qint64 m_records = 0;
    int m_doneItems = 0;
};

} // namespace tessaline
