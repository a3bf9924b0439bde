/*
 * Runs a command-line job: ParseParams opens the log named by "logfile" and attaches it to the
 * cmdline logger, then Process, which subclasses override, does the job. Every failure raises the
 * exit code through Fail. An exception from Process is written to the log instead of leaving
 * Execute.
 */
#include "app/UCmdLineProcessor.h"

#include "base/UException.h"
#include "log/ULog.h"
#include "log/ULogAppender.h"

#include <cstdio>

namespace tessaline {

const QString TCmdLineProcessor::LogFileKey = QStringLiteral("logfile");

TCmdLineProcessor::TCmdLineProcessor() : m_args(TCmdLineArgs::FromProcess()) {}

TCmdLineProcessor::TCmdLineProcessor(const QStringList &arguments) : m_args(arguments) {}

TCmdLineProcessor::~TCmdLineProcessor() {
    // The appender is detached before the unique_ptr destroys it, so the logger is not left
    // holding a pointer to a destroyed appender.
    if (m_logAppender)
        TLog::CmdLine().RemoveAppender(m_logAppender.get());
}

bool TCmdLineProcessor::Execute() {
    if (!ParseParams()) {
        Fail(ExitCannotRun);
        return false;
    }
    bool done = false;
    try {
        done = Process();
    } catch (const std::exception &e) {
        TLog::CmdLine().Error(ExceptionMessage(e));
    }
    // A false result and a caught exception both count as ExitCannotRun; Fail only raises the
    // code, so an ExitItemsFailed already recorded by Process becomes 2 here.
    if (!done)
        Fail(ExitCannotRun);
    // This is logged on success and failure alike, so the log records the final code.
    TLog::CmdLine().Info(QStringLiteral("Exit code: ") + QString::number(m_exitCode));
    return done;
}

QStringList TCmdLineProcessor::Keys() {
    return {LogFileKey};
}

void ReportToStandardError(const QString &text) {
    std::fputs((QStringLiteral("tessaline: ") + text + u'\n').toLocal8Bit().constData(), stderr);
}

bool TCmdLineProcessor::ParseParams() {
    // No arguments at all means no job: Execute then records ExitCannotRun before any log is
    // opened.
    if (m_args.IsEmpty())
        return false;
    m_logFile = m_args.Value(LogFileKey);
    m_logAppender = std::make_unique<TFileLogAppender>(m_logFile);
    // Log lines that cannot be written are lost without a word: a run whose log cannot be written
    // does not start, so that nothing runs unrecorded.
    if (!m_logAppender->CanWrite()) {
        ReportToStandardError(QStringLiteral("cannot write the log file ") + m_logFile +
                              QStringLiteral("; nothing was run"));
        return false;
    }
    m_logAppender->SetLevelInfo();
    TLog::CmdLine().AddAppender(m_logAppender.get());
    return true;
}

} // namespace tessaline
