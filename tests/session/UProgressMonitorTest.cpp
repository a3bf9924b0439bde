/*
 * Tests TGUIProgressMonitor: the step between display updates for a given total, the hh:mm:ss text
 * of a time span, and the display for known, unknown and zero totals. TClockedMonitor swaps the
 * monitor's clock for a settable field and counts OnChanged calls, so elapsed and remaining times
 * can be checked exactly. Reset is checked to clear every text and the bar position.
 */
#include "session/UProgressMonitor.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

namespace tessaline {
namespace {

// Now is set before StartClock, so the clock starts at 0 and the elapsed time always equals Clock.
struct TClockedMonitor : TGUIProgressMonitor {
    qint64 Clock = 0;
    int Changes = 0;
    TClockedMonitor() {
        Now = [this] { return Clock; };
        OnChanged = [this](const TProgressDisplay &) { ++Changes; };
        StartClock();
    }
};

TEST(TGUIProgressMonitorTest, StepGivesAboutAHundredUpdatesPerItem) {
    const struct {
        qint64 Total;
        qint64 Step;
    } cases[] = {{-1, 100}, {0, 1}, {99, 1}, {100, 1}, {250, 3}, {10000, 100}, {10001, 100}, {5000000, 100}};
    for (const auto &c : cases)
        EXPECT_EQ(TGUIProgressMonitor::StepForTotal(c.Total), c.Step) << c.Total;
}

TEST(TGUIProgressMonitorTest, SpansAreHoursMinutesAndRoundedSeconds) {
    const struct {
        qint64 Ms;
        const char *Text;
    } cases[] = {{0, "00:00:00"},
                 {499, "00:00:00"},
                 {500, "00:00:01"},
                 {59600, "00:01:00"},
                 {3725000, "01:02:05"},
                 {-20, "00:00:00"},
                 {100LL * 3600000, "100:00:00"}};
    for (const auto &c : cases)
        EXPECT_EQ(TGUIProgressMonitor::FormatSpan(c.Ms), QString::fromLatin1(c.Text)) << c.Ms;
}

TEST(TGUIProgressMonitorTest, KnownTotalShowsPercentElapsedAndRemaining) {
    TClockedMonitor monitor;
    monitor.SetMax(200);
    monitor.SetStep(2);
    // 50 of 200 records after 10 s leaves 150 records. At 10 s per 50 records, the remaining time
    // is 30 s.
    monitor.Clock = 10000;
    monitor.Progress(50);
    EXPECT_EQ(monitor.Display().BarMax, 200);
    EXPECT_EQ(monitor.Display().BarPosition, 50);
    EXPECT_EQ(monitor.Display().PercentText, QStringLiteral("25 %"));
    EXPECT_EQ(monitor.Display().InfoText,
              QStringLiteral("50 records / 200 records    Elapsed: 00:00:10    Remaining: 00:00:30"));

    // Counts off the step leave the display as it was.
    const int changes = monitor.Changes;
    monitor.Progress(51);
    EXPECT_EQ(monitor.Changes, changes);
    EXPECT_EQ(monitor.Display().BarPosition, 50);

    // Done updates the display even when its count is not a multiple of the step.
    monitor.Done(200);
    EXPECT_EQ(monitor.Display().PercentText, QStringLiteral("100 %"));
    EXPECT_EQ(monitor.Display().BarPosition, 200);
}

TEST(TGUIProgressMonitorTest, UnknownTotalGrowsTheBarAndShowsNoPercent) {
    TClockedMonitor monitor;
    // A max of -1 means an unknown total. The bar max stays one above the count (7 gives 8), no
    // percent is shown, and the remaining time is zero.
    monitor.SetMax(-1);
    monitor.SetStep(1);
    monitor.Clock = 3000;
    monitor.Progress(7);
    EXPECT_TRUE(monitor.UnknownTotal());
    EXPECT_EQ(monitor.Display().BarMax, 8);
    EXPECT_EQ(monitor.Display().BarPosition, 7);
    EXPECT_TRUE(monitor.Display().PercentText.isEmpty());
    EXPECT_EQ(monitor.Display().InfoText,
              QStringLiteral("7 records / > 7 records    Elapsed: 00:00:03    Remaining: 00:00:00"));
    // Done fixes the total at the final count, so the bar ends full at 9 of 9.
    monitor.Done(9);
    EXPECT_EQ(monitor.Display().BarMax, 9);
    EXPECT_EQ(monitor.Display().BarPosition, 9);
}

TEST(TGUIProgressMonitorTest, ZeroCountOrTotalLeavesNoRemainingTime) {
    TClockedMonitor monitor;
    monitor.SetMax(0);
    monitor.Clock = 61000;
    // With a count of 0 and a total of 0, the remaining time shows as zero. The elapsed 61 s shows
    // as 00:01:01.
    monitor.Progress(0);
    EXPECT_EQ(monitor.Display().InfoText,
              QStringLiteral("0 records / 0 records    Elapsed: 00:01:01    Remaining: 00:00:00"));
}

TEST(TGUIProgressMonitorTest, ResetNotesAndAppendedInfo) {
    TClockedMonitor monitor;
    monitor.SetUnit(QStringLiteral("tables"));
    monitor.SetMax(4);
    monitor.Progress(2);
    monitor.ShowNote(QStringLiteral("Error, please see log.    "));
    // The appended text follows the progress info after four spaces.
    monitor.AppendInfo(QStringLiteral("Total Records: 12"));
    EXPECT_TRUE(monitor.Display().InfoText.startsWith(QStringLiteral("2 tables / 4 tables")));
    EXPECT_TRUE(monitor.Display().InfoText.endsWith(QStringLiteral("    Total Records: 12")));
    EXPECT_EQ(monitor.Display().NoteText, QStringLiteral("Error, please see log.    "));
    monitor.Reset();
    EXPECT_EQ(monitor.Display().BarPosition, 0);
    EXPECT_TRUE(monitor.Display().InfoText.isEmpty());
    EXPECT_TRUE(monitor.Display().PercentText.isEmpty());
    EXPECT_TRUE(monitor.Display().NoteText.isEmpty());
}

} // namespace
} // namespace tessaline
