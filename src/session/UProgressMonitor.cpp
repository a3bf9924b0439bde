/*
 * Works out what a progress display shows from counts and a replaceable clock, and hands each
 * changed TProgressDisplay to OnChanged. SetMax decides whether the total is known. Progress fills
 * the bar, percent and info only for counts on the step, and Done sets the final bar position.
 * With an unknown total, the bar's maximum stays one ahead of the count and the remaining time
 * shows as zero.
 */
#include "session/UProgressMonitor.h"

#include "engine/UConvertUtils.h"

#include <algorithm>
#include <chrono>

namespace tessaline {

namespace {

const QString FourBlanks = QStringLiteral("    ");

// A steady clock keeps elapsed spans from jumping when the wall clock is changed.
qint64 MonotonicMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

TGUIProgressMonitor::TGUIProgressMonitor() : Now(MonotonicMilliseconds), m_unit(QStringLiteral("records")) {
    m_startTime = Now();
}

qint64 TGUIProgressMonitor::StepForTotal(qint64 total) {
    // 5000 gives (5000 + 99) / 100 = 50, 50 gives 1, and 20000 gives 100.
    if (total < 0 || total > 10000)
        return 100;
    if (total < 100)
        return 1;
    return (total + 99) / 100;
}

QString TGUIProgressMonitor::FormatSpan(qint64 milliseconds) {
    return FormatElapsed(std::max<qint64>(0, milliseconds));
}

void TGUIProgressMonitor::SetMax(qint64 total) {
    m_unknownTotal = total < 0;
    // An unknown total is stored as 0, which keeps the percent label from being set.
    m_total = m_unknownTotal ? 0 : total;
    m_display.BarMax = m_total;
    Changed();
}

void TGUIProgressMonitor::ShowPercent(qint64 count) {
    // "%.0f" rounds: 250 of 1000 gives "25 %"; a zero total leaves the previous percent text.
    if (!m_unknownTotal && m_total > 0)
        m_display.PercentText = QString::asprintf("%.0f %%", double(count) * 100.0 / double(m_total));
}

void TGUIProgressMonitor::Progress(qint64 count) {
    // Counts off the step are dropped; SetStep keeps the step at least 1, so the modulo never
    // divides by zero.
    if (count % m_step != 0)
        return;
    if (m_unknownTotal)
        m_display.BarMax = count + 1;
    m_display.BarPosition = std::clamp<qint64>(count, 0, m_display.BarMax);
    ShowPercent(count);
    const QString totalText =
        m_unknownTotal ? QStringLiteral("> ") + QString::number(count) : QString::number(m_total);
    const qint64 elapsed = Now() - m_startTime;
    const qint64 remaining = m_unknownTotal ? 0 : qint64(EstimateRemaining(count, m_total, double(elapsed)));
    m_display.InfoText = QString::number(count) + QLatin1Char(' ') + m_unit + QStringLiteral(" / ") +
                         totalText + QLatin1Char(' ') + m_unit + QStringLiteral("    Elapsed: ") +
                         FormatSpan(elapsed) + QStringLiteral("    Remaining: ") + FormatSpan(remaining);
    Changed();
}

void TGUIProgressMonitor::Done(qint64 count) {
    // At the end, an unknown total's bar is sized to the final count so that it shows full.
    if (m_unknownTotal)
        m_display.BarMax = count;
    m_display.BarPosition = std::clamp<qint64>(count, 0, m_display.BarMax);
    ShowPercent(count);
    Changed();
}

void TGUIProgressMonitor::Reset() {
    // The bar maximum, total, step and clock are kept.
    m_display.BarPosition = 0;
    m_display.InfoText.clear();
    m_display.PercentText.clear();
    m_display.NoteText.clear();
    Changed();
}

void TGUIProgressMonitor::ShowNote(const QString &text) {
    m_display.NoteText = text;
    Changed();
}

void TGUIProgressMonitor::SetInfo(const QString &text) {
    m_display.InfoText = text;
    Changed();
}

void TGUIProgressMonitor::AppendInfo(const QString &text) {
    // Info "x" and text "Total Records: 5" give "x    Total Records: 5".
    SetInfo(m_display.InfoText + FourBlanks + text);
}

void TGUIProgressMonitor::Changed() {
    // Without OnChanged, changes are only kept in Display().
    if (OnChanged)
        OnChanged(m_display);
}

} // namespace tessaline
