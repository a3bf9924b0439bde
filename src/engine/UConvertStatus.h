#pragma once

#include <functional>

#include <QString>

namespace tessaline {

//! The counters, texts, times and events of one conversion item's row loop. Progress outputers
//! listen to its five events; an unset event is skipped. Used on the thread of the loop.
class TConvertStatus {
public:
    using TEvent = std::function<void(TConvertStatus &)>;

    //! Milliseconds of a monotonic clock.
    static double GetTickCount();

    int TotalRows() const { return m_totalRows; }
    void SetTotalRows(int rows) { m_totalRows = rows; }
    int ConvertedRows() const { return m_convertedRows; }
    void SetConvertedRows(int rows) { m_convertedRows = rows; }
    int ErrorCount() const { return m_errorCount; }
    void SetErrorCount(int count) { m_errorCount = count; }
    double StartTick() const { return m_startTick; }
    double EndTick() const { return m_endTick; }
    const QString &NoticeText() const { return m_noticeText; }
    void SetNoticeText(const QString &text) { m_noticeText = text; }
    const QString &LastErrorText() const { return m_lastErrorText; }
    void SetLastErrorText(const QString &text) { m_lastErrorText = text; }
    const QString &ReaderDesc() const { return m_readerDesc; }
    void SetReaderDesc(const QString &desc) { m_readerDesc = desc; }
    const QString &WriterDesc() const { return m_writerDesc; }
    void SetWriterDesc(const QString &desc) { m_writerDesc = desc; }

    TEvent OnStart;
    TEvent OnFinish;
    TEvent OnError;
    TEvent OnNotice;
    TEvent OnProgress;

    //! Counters and texts back to nothing, the clock started, then OnStart.
    void Start();
    //! The clock stopped, then OnFinish.
    void Finish();
    //! Milliseconds since Start.
    double GetElapsed() const;
    //! A run without errors that delivered another number of rows than counted reports what it
    //! delivered.
    void FixTotal();

    void DoError() { Fire(OnError); }
    void DoNotice() { Fire(OnNotice); }
    void DoProgress() { Fire(OnProgress); }

private:
    void Fire(const TEvent &event) {
        if (event)
            event(*this);
    }

    int m_totalRows = 0;
    int m_convertedRows = 0;
    int m_errorCount = 0;
    double m_startTick = 0;
    double m_endTick = 0;
    QString m_noticeText;
    QString m_lastErrorText;
    QString m_readerDesc;
    QString m_writerDesc;
};

} // namespace tessaline
