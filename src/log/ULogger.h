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

    //! Hands level prefix + text to every appender whose level the message reaches.
    void Log(TLogLevel level, const QString &text);
    void Debug(const QString &text) { Log(TLogLevel::Debug, text); }
    void Info(const QString &text) { Log(TLogLevel::Info, text); }
    void Error(const QString &text) { Log(TLogLevel::Error, text); }

private:
    QList<TLogAppender *> m_appenders;
};

} // namespace tessaline
