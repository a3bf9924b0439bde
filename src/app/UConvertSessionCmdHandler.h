#pragma once

#include "session/UConvertSessionExecutor.h"

#include <QString>

namespace tessaline {

class TSessionObjectFactory;

//! Runs one session file from the command line with a log outputer writing to the run's log file.
class TConvertSessionCmdHandler {
public:
    explicit TConvertSessionCmdHandler(TSessionObjectFactory *factory) : m_factory(factory) {}

    //! Loads the session through the factory, runs it with the executor and the log outputer; true
    //! when every item succeeded. The load's warnings go to the command-line log; a file whose
    //! content cannot be read logs its one error and is false, as a run whose items all failed
    //! (nothing is written); a file that cannot be read at all throws. A failure of the run is
    //! reported by the executor.
    bool RunSession(const QString &sessionFile, const QString &logFile);
    //! The command line's "validate" value: when not empty, it decides for every item of the session
    //! whether its rows are counted, whatever the session file and config.ini say.
    void SetValidate(const QString &value) { m_validate = value; }
    //! Up to count items at once, each group in a process of the program started with the arguments.
    void SetParallelItems(int count, const QString &program, const TRunPartArguments &arguments) {
        m_parallelItems = count;
        m_program = program;
        m_partArguments = arguments;
    }
    //! Runs only part of another process's run (see TConvertSessionExecutor::SetRunPart).
    void SetRunPart(const QString &part, const QString &resultFile) {
        m_runPart = part;
        m_partResultFile = resultFile;
    }

private:
    TSessionObjectFactory *m_factory;
    QString m_validate;
    int m_parallelItems = 1;
    QString m_program;
    TRunPartArguments m_partArguments;
    QString m_runPart;
    QString m_partResultFile;
};

} // namespace tessaline
