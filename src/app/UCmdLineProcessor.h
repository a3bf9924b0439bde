#pragma once

#include "base/UCmdLineArgs.h"

#include <memory>

#include <QString>

namespace tessaline {

class TFileLogAppender;
class TSessionObjectFactory;

//! The command-line run: reads the arguments, opens the run's log file on the "cmdline" logger and
//! traps every exception of the job into that log. Nothing is shown and nothing is asked.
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

    void SetSessionObjectFactory(TSessionObjectFactory *factory) { m_sessionObjectFactory = factory; }
    const TCmdLineArgs &Args() const { return m_args; }
    const QString &LogFile() const { return m_logFile; }

protected:
    virtual bool Process() { return false; }

    TSessionObjectFactory *SessionObjectFactory() const { return m_sessionObjectFactory; }

private:
    TCmdLineArgs m_args;
    QString m_logFile;
    std::unique_ptr<TFileLogAppender> m_logAppender;
    TSessionObjectFactory *m_sessionObjectFactory = nullptr;
};

} // namespace tessaline
