/*
 * Times one item's row loop and resets its status: Start clears the counters and texts but keeps
 * TotalRows, then stamps the start tick and fires OnStart; Finish stamps the end tick and fires
 * OnFinish.
 */
#include "engine/UConvertStatus.h"

#include <chrono>

namespace tessaline {

double TConvertStatus::GetTickCount() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration<double, std::milli>(now).count();
}

void TConvertStatus::Start() {
    m_convertedRows = 0;
    m_errorCount = 0;
    m_noticeText.clear();
    m_lastErrorText.clear();
    m_startTick = GetTickCount();
    Fire(OnStart);
}

void TConvertStatus::Finish() {
    m_endTick = GetTickCount();
    Fire(OnFinish);
}

double TConvertStatus::GetElapsed() const {
    return GetTickCount() - m_startTick;
}

void TConvertStatus::FixTotal() {
    // Only an error-free run adjusts the total: total 100, converted 98 and no errors gives total
    // 98, while one error keeps 100.
    if (m_convertedRows != m_totalRows && m_errorCount == 0)
        m_totalRows = m_convertedRows;
}

} // namespace tessaline
