#pragma once

#include <QString>

namespace tessaline {

class TSessionObjectFactory;

//! Runs one session file from the command line with a log outputer writing to the run's log file.
class TConvertSessionCmdHandler {
public:
    explicit TConvertSessionCmdHandler(TSessionObjectFactory *factory) : m_factory(factory) {}

    //! Loads the session through the factory, runs it with the executor and the log outputer; a
    //! failure to load throws, a failure of the run is reported by the executor. True when every
    //! item succeeded.
    bool RunSession(const QString &sessionFile, const QString &logFile);

private:
    TSessionObjectFactory *m_factory;
};

} // namespace tessaline
