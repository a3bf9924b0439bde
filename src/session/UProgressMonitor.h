#pragma once

#include <functional>

#include <QString>
#include <QtGlobal>

namespace tessaline {

//! A progress display: a bar over a total, an info text and a note. The row loop's outputers drive
//! it; a window shows it.
class TProgressMonitor {
public:
    virtual ~TProgressMonitor() = default;

    //! -1 for a total that is not known.
    virtual void SetMax(qint64 total) = 0;
    virtual void Progress(qint64 count) = 0;
    virtual void Done(qint64 count) = 0;
    virtual void Reset() = 0;
    virtual void ShowNote(const QString &text) = 0;
    virtual void SetInfo(const QString &text) = 0;
};

//! A progress display that shows nothing.
class TMockProgressMonitor : public TProgressMonitor {
public:
    void SetMax(qint64) override {}
    void Progress(qint64) override {}
    void Done(qint64) override {}
    void Reset() override {}
    void ShowNote(const QString &) override {}
    void SetInfo(const QString &) override {}
};

//! What a window's progress controls show: the bar, the info, percent and note labels (the info and
//! note texts are their hints too).
struct TProgressDisplay {
    qint64 BarMax = 0;
    qint64 BarPosition = 0;
    QString InfoText;
    QString PercentText;
    QString NoteText;
};

//! The arithmetic of a window's progress display: step, percentage, elapsed and remaining time,
//! totals that are not known. Every change is handed to OnChanged, which the window binds to its
//! controls; the clock can be replaced, so that all of it is checked without a screen.
class TGUIProgressMonitor : public TProgressMonitor {
public:
    TGUIProgressMonitor();

    std::function<void(const TProgressDisplay &)> OnChanged;
    //! Milliseconds of a monotonic clock.
    std::function<qint64()> Now;

    const TProgressDisplay &Display() const { return m_display; }
    const QString &Unit() const { return m_unit; }
    void SetUnit(const QString &unit) { m_unit = unit; }
    qint64 Step() const { return m_step; }
    //! At least 1.
    void SetStep(qint64 step) { m_step = qMax<qint64>(1, step); }
    qint64 Total() const { return m_total; }
    bool UnknownTotal() const { return m_unknownTotal; }
    void StartClock() { m_startTime = Now(); }

    //! The step that updates the display about a hundred times over a total: 1 below 100, the
    //! total divided by 100 rounded up up to 10,000, 100 above and for a total that is not known.
    static qint64 StepForTotal(qint64 total);
    //! "hh:mm:ss" of a span in milliseconds, seconds rounded to the nearest.
    static QString FormatSpan(qint64 milliseconds);

    void SetMax(qint64 total) override;
    void Progress(qint64 count) override;
    void Done(qint64 count) override;
    void Reset() override;
    void ShowNote(const QString &text) override;
    void SetInfo(const QString &text) override;
    //! The info text, four blanks and the text.
    void AppendInfo(const QString &text);

private:
    void ShowPercent(qint64 count);
    void Changed();

    TProgressDisplay m_display;
    QString m_unit;
    qint64 m_step = 1;
    qint64 m_total = 0;
    bool m_unknownTotal = false;
    qint64 m_startTime = 0;
};

} // namespace tessaline
