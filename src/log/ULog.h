#pragma once

#include "log/ULogger.h"

#include <QString>

namespace tessaline {

class TMemoryLogAppender;

//! The process-wide registry of named loggers. Names compare without regard to case; a logger is
//! created on first request and lives until the process ends (its appenders are not freed).
class TLog {
public:
    static TLogger &GetLogger(const QString &name);
    //! The program's main log, "Global".
    static TLogger &Global() { return GetLogger(QStringLiteral("Global")); }
    //! The command-line run's log, "cmdline".
    static TLogger &CmdLine() { return GetLogger(QStringLiteral("cmdline")); }

    //! Sets up the debug memory log of program start: debug level, 524,288 characters, on "Global".
    static TMemoryLogAppender &InstallDebugMemoryLog();
    //! The debug memory log, or nullptr before it is installed.
    static TMemoryLogAppender *DebugMemoryLog();
};

} // namespace tessaline
