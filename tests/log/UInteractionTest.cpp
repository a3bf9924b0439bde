#include "log/UInteraction.h"

#include <gtest/gtest.h>
#include <vector>

#include <QElapsedTimer>

using namespace tessaline;

namespace {

// The hook of the window mode runs at most once per 30 ms however often a row loop asks, and not at
// all once it is removed.
TEST(Interaction, ProcessMessagesCallsTheHookAtMostOnceEvery30Milliseconds) {
    QElapsedTimer clock;
    clock.start();
    std::vector<qint64> calls;
    SetProcessMessagesHook([&] { calls.push_back(clock.nsecsElapsed()); });
    while (clock.elapsed() < 200)
        ProcessMessages();
    SetProcessMessagesHook({});
    const std::size_t seen = calls.size();
    for (int i = 0; i < 1000; ++i)
        ProcessMessages();

    ASSERT_GE(seen, 1u);
    EXPECT_EQ(calls.size(), seen);
    // The hook notes its time a moment after the throttle's clock restarted: a millisecond of slack.
    for (std::size_t i = 1; i < calls.size(); ++i)
        EXPECT_GE(calls[i] - calls[i - 1], 29'000'000) << "call " << i;
}

} // namespace
