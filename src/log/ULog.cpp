#include "log/ULog.h"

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

} // namespace

TLogger &TLog::GetLogger(const QString &name) {
    std::unique_ptr<TLogger> &slot = Loggers()[name.toLower()];
    if (!slot)
        slot = std::make_unique<TLogger>();
    return *slot;
}

TMemoryLogAppender &TLog::InstallDebugMemoryLog() {
    std::unique_ptr<TMemoryLogAppender> &slot = DebugMemoryLogSlot();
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
