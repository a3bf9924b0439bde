#include "log/ULogger.h"

namespace tessaline {

void TLogger::AddAppender(TLogAppender *appender) {
    m_appenders.append(appender);
}

void TLogger::RemoveAppender(TLogAppender *appender) {
    m_appenders.removeAll(appender);
}

bool TLogger::HasAppender(const TLogAppender *appender) const {
    return m_appenders.contains(const_cast<TLogAppender *>(appender));
}

void TLogger::Log(TLogLevel level, const QString &text) noexcept {
    if (m_appenders.isEmpty())
        return;
    try {
        const QString message = LogLevelPrefix(level) + text;
        // A copy, so that an appender may take itself off while the message goes round.
        const QList<TLogAppender *> appenders = m_appenders;
        for (TLogAppender *appender : appenders) {
            if (level < appender->Level())
                continue;
            try {
                appender->Append(message);
            } catch (...) {
                // The line is lost to this appender only.
            }
        }
    } catch (...) {
        // No memory for the message: the line is lost.
    }
}

} // namespace tessaline
