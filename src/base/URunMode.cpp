#include "base/URunMode.h"

#include <atomic>

namespace tessaline {

namespace {

// Read from the tunnel's forwarding thread as well as the main thread.
std::atomic<bool> GUIMode{false};

} // namespace

bool IsGUIMode() {
    return GUIMode.load();
}

void SetGUIMode(bool on) {
    GUIMode.store(on);
}

} // namespace tessaline
