/*
 * Supplies the transfer's session object factory and runs the window through a function held in a
 * function-local static. A window library sets that function with SetWindowRunner; when none is
 * set, RunWindow logs an error and returns.
 */
#include "app/UDBTransfer.h"

#include "log/ULog.h"
#include "session/UDBTransferSessionObjectFactory.h"

namespace tessaline {

namespace {

std::function<void()> &WindowRunner() {
    static std::function<void()> runner;
    return runner;
}

} // namespace

std::unique_ptr<TSessionObjectFactory> TDBTransfer::CreateSessionObjectFactory() {
    return std::make_unique<TDBTransferSessionObjectFactory>();
}

void TDBTransfer::RunWindow() {
    if (!WindowRunner()) {
        TLog::Global().Error(QStringLiteral("This build has no window mode; start it with arguments."));
        return;
    }
    WindowRunner()();
}

void TDBTransfer::SetWindowRunner(std::function<void()> runner) {
    WindowRunner() = std::move(runner);
}

} // namespace tessaline
