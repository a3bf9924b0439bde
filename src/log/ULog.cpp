/*
 * Keeps the named loggers in a map keyed by lowercase name and installs a debug memory appender on
 * Global once. It also sends registry lookup failures to Global's log.
 */
#include "log/ULog.h"

#include "base/URttiUtil.h"
#include "log/ULogAppender.h"

#include <map>
#include <memory>

namespace tessaline {

namespace {

constexpr int DebugMemoryLogChars = 524288;

std::map<QString, std::unique_ptr<TLogger>> &Loggers() {
    static std::map<QString, std::unique_ptr<TLogger>> loggers;
    return loggers;
}

std::unique_ptr<TMemoryLogAppender> &DebugMemoryLogSlot() {
    static std::unique_ptr<TMemoryLogAppender> appender;
    return appender;
}

// A class the registry does not know is a configuration fault of the program: it goes to its log.
[[maybe_unused]] const bool LookupFailuresLogged = [] {
    // This runs while the file's statics are set up, before main.
    TRttiUtil::SetFailureReporter([](const QString &message) { TLog::Global().Error(message); });
    return true;
}();

} // namespace

TLogger &TLog::GetLogger(const QString &name) {
    // The key is lowercased, so "GLOBAL" and "Global" share one entry. operator[] adds an empty
    // slot, which is filled on the next line.
    std::unique_ptr<TLogger> &slot = Loggers()[name.toLower()];
    if (!slot)
        slot = std::make_unique<TLogger>();
    return *slot;
}

TMemoryLogAppender &TLog::InstallDebugMemoryLog() {
    std::unique_ptr<TMemoryLogAppender> &slot = DebugMemoryLogSlot();
    // Later calls return the same appender without adding it to Global a second time.
    if (!slot) {
        slot = std::make_unique<TMemoryLogAppender>(DebugMemoryLogChars);
        slot->SetLevelDebug();
        Global().AddAppender(slot.get());
    }
    return *slot;
}

TMemoryLogAppender *TLog::DebugMemoryLog() {
    return DebugMemoryLogSlot().get();
}

} // namespace tessaline
