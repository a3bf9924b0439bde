#include "base/UStopSignal.h"

#include <atomic>
#include <csignal>

namespace tessaline {

namespace {

// Lock-free, so that the handler may set it.
std::atomic<bool> Signalled{false};

extern "C" void OnStopSignal(int) {
    Signalled.store(true, std::memory_order_relaxed);
}

} // namespace

void CatchStopSignals() {
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    // A wait in a driver call resumes instead of failing; the loop looks at the flag between rows.
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

bool StopSignalled() {
    return Signalled.load(std::memory_order_relaxed);
}

void ClearStopSignal() {
    Signalled.store(false, std::memory_order_relaxed);
}

} // namespace tessaline
