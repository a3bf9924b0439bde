#pragma once

#include "log/ULogAppender.h"

#include <memory>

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

//! Runs a conversion session item after item through the row loop: each item is configured by the
//! session, converted, finished and classified "Success", "Partly" or "Failed"; a failing item never
//! ends the run. Runs on the main thread; Stop may come from a window event between rows.
class TConvertSessionExecutor : public TSessionExecutor {
public:
    TConvertSessionExecutor();
    ~TConvertSessionExecutor() override;

    void SetSession(TTaskSession *session) override;
    //! Not owned; may be absent.
    void SetBatchOutputer(TBatchOutputer *outputer) { m_batchOutputer = outputer; }
    bool Execute() override;
    void Stop() override;
    void ConvertAll() override;

    TGridDataConverter &Converter() const { return *m_converter; }
    qint64 TotalRecords() const { return m_totalRecords; }
    int ItemCount() const { return m_itemCount; }
    //! Items of the last run that failed, partly failed or never started because the run stopped.
    int FailedItemCount() const { return m_failedItemCount; }

private:
    void DumpTemplate();
    void Say(const QString &text, TLogLevel level = TLogLevel::Info);
    //! The session's preparation of the run, with its notes said; a failure leaves the items in
    //! the session's order.
    void BeforeConvertAll();
    void ReportItemException(const QString &place, const QString &message);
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
};

} // namespace tessaline
