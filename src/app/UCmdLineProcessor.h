#pragma once

#include "base/UCmdLineArgs.h"

#include <algorithm>
#include <memory>

#include <QString>
#include <QStringList>

namespace tessaline {

class TFileLogAppender;
class TSessionObjectFactory;

//! The exit codes of a command-line run.
enum TRunExitCode : int {
    //! Every job and item succeeded.
    ExitSuccess = 0,
    //! The run finished, but an item failed or partly failed (or a script statement failed).
    ExitItemsFailed = 1,
    //! The run could not start or could not run its job.
    ExitCannotRun = 2,
};

//! The command-line run: reads the arguments, opens the run's log file on the "cmdline" logger and
//! traps every exception of the job into that log. Nothing is asked; the few faults that leave no
//! log to read go to standard error as one line.
class TCmdLineProcessor {
public:
    TCmdLineProcessor();
    explicit TCmdLineProcessor(const QStringList &arguments);
    TCmdLineProcessor(const TCmdLineProcessor &) = delete;
    TCmdLineProcessor &operator=(const TCmdLineProcessor &) = delete;
    virtual ~TCmdLineProcessor();

    //! ParseParams, then Process; an exception of the job is logged and makes the result false.
    bool Execute();
    //! False when there are no arguments; otherwise opens the log file named by "logfile".
    bool ParseParams();

    //! The keys of the run itself: "logfile".
    static QStringList Keys();
    static const QString LogFileKey;

    void SetSessionObjectFactory(TSessionObjectFactory *factory) { m_sessionObjectFactory = factory; }
    const TCmdLineArgs &Args() const { return m_args; }
    const QString &LogFile() const { return m_logFile; }
    //! The worst outcome met so far, a TRunExitCode.
    int ExitCode() const { return m_exitCode; }

protected:
    virtual bool Process() { return false; }

    TSessionObjectFactory *SessionObjectFactory() const { return m_sessionObjectFactory; }
    //! Records an outcome; the exit code is the worst one recorded.
    void Fail(TRunExitCode code) { m_exitCode = std::max(m_exitCode, int(code)); }

private:
    TCmdLineArgs m_args;
    QString m_logFile;
    std::unique_ptr<TFileLogAppender> m_logAppender;
    TSessionObjectFactory *m_sessionObjectFactory = nullptr;
    int m_exitCode = ExitSuccess;
};

//! Writes "tessaline: " + text as one line to standard error: for faults a scheduler must see
//! although the run's log cannot tell them.
void ReportToStandardError(const QString &text);

} // namespace tessaline
