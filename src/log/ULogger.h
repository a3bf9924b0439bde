#pragma once

#include "log/ULogAppender.h"

#include <QList>
#include <QString>

namespace tessaline {

//! A named logger: an ordered list of appenders it does not own. Whoever creates an appender
//! frees it, after taking it off every logger that holds it. Main thread only.
class TLogger {
public:
    void AddAppender(TLogAppender *appender);
    void RemoveAppender(TLogAppender *appender);
    bool HasAppender(const TLogAppender *appender) const;

    //! Hands level prefix + text to every appender whose level the message reaches. Never throws,
    //! so that destructors and error handlers may log: an appender that fails loses the line, and
    //! the appenders after it still get it.
    void Log(TLogLevel level, const QString &text) noexcept;
    void Debug(const QString &text) noexcept { Log(TLogLevel::Debug, text); }
    void Info(const QString &text) noexcept { Log(TLogLevel::Info, text); }
    void Warn(const QString &text) noexcept { Log(TLogLevel::Warn, text); }
    void Error(const QString &text) noexcept { Log(TLogLevel::Error, text); }

private:
    QList<TLogAppender *> m_appenders;
};

} // namespace tessaline
