/*
 * Keeps one process-wide memory appender at error level on the Global logger. Errors logged
 * between Init and Done can then be tested for, reported and cleared.
 */
#include "log/UExceptionStat.h"

#include "log/UInteraction.h"
#include "log/ULog.h"
#include "log/ULogAppender.h"

#include <memory>

namespace tessaline {

namespace {

constexpr int ExceptionStatChars = 1024;

// Null until Init and again after Done. Every other function checks it first.
std::unique_ptr<TMemoryLogAppender> &Appender() {
    static std::unique_ptr<TMemoryLogAppender> appender;
    return appender;
}

} // namespace

void TExceptionStat::Init() {
    // A second Init keeps the first appender and its lines.
    if (Appender())
        return;
    Appender() = std::make_unique<TMemoryLogAppender>(ExceptionStatChars);
    Appender()->SetLevelError();
    TLog::Global().AddAppender(Appender().get());
}

bool TExceptionStat::HasErrors() {
    return Appender() && !Appender()->Lines().isEmpty();
}

void TExceptionStat::Clear() {
    if (Appender())
        Appender()->Clear();
}

void TExceptionStat::ReportIfErrors(const QString &message) {
    if (!HasErrors())
        return;
    ReportException(message);
    // Cleared only after the report, so the next check starts with no lines.
    Clear();
}

void TExceptionStat::ReportException(const QString &message) {
    Interaction().ReportException(message);
}

void TExceptionStat::Done() {
    if (!Appender())
        return;
    // Taken off the logger before it is freed, so the logger keeps no pointer to a freed appender.
    TLog::Global().RemoveAppender(Appender().get());
    Appender().reset();
}

} // namespace tessaline
