#pragma once

#include <QString>

namespace tessaline {

//! Collects the error-level lines of a window-mode run (1,024 characters at most), so that the end of a
//! conversion can offer an exception report. Exists in window mode only; without Init every
//! operation does nothing.
class TExceptionStat {
public:
    static void Init();
    static bool HasErrors();
    static void Clear();
    //! When errors were logged: shows the exception report with message, then clears.
    static void ReportIfErrors(const QString &message);
    //! Shows the exception report with message (the window's report dialog, else a log line).
    static void ReportException(const QString &message);
    static void Done();
};

} // namespace tessaline
