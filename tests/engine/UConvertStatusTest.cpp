// The status of one item's row loop: what Start resets, the events, and the total a finished run reports.

#include "engine/UConvertStatus.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace tessaline;

TEST(UConvertStatus, StartResetsTheCountersAndTextsAndFinishStopsTheClock) {
    TConvertStatus status;
    QStringList events;
    status.OnStart = [&](TConvertStatus &s) {
        events.append(QStringLiteral("start %1").arg(s.ErrorCount()));
    };
    status.OnFinish = [&](TConvertStatus &) { events.append(QStringLiteral("finish")); };
    status.SetTotalRows(7);
    status.SetConvertedRows(5);
    status.SetErrorCount(2);
    status.SetNoticeText(QStringLiteral("notice"));
    status.SetLastErrorText(QStringLiteral("error"));

    status.Start();
    EXPECT_EQ(status.TotalRows(), 7); // the total is the loop's to set
    EXPECT_EQ(status.ConvertedRows(), 0);
    EXPECT_TRUE(status.NoticeText().isEmpty());
    EXPECT_TRUE(status.LastErrorText().isEmpty());
    EXPECT_GE(status.GetElapsed(), 0);
    status.Finish();
    EXPECT_GE(status.EndTick(), status.StartTick());
    EXPECT_EQ(events, QStringList({QStringLiteral("start 0"), QStringLiteral("finish")}));

    // Unset events are skipped.
    status.OnStart = nullptr;
    status.Start();
    status.DoError();
    status.DoNotice();
    status.DoProgress();
}

TEST(UConvertStatus, FixTotalTakesTheDeliveredRowsOnlyWithoutErrors) {
    struct TCase {
        int total, converted, errors, expected;
    };
    const TCase cases[] = {
        {1000, 998, 0, 998}, // the source delivered fewer rows than it counted
        {1000, 998, 1, 1000}, {-1, 12, 0, 12}, {10, 10, 0, 10}, {10, 12, 0, 12},
    };
    for (const TCase &c : cases) {
        TConvertStatus status;
        status.SetTotalRows(c.total);
        status.SetConvertedRows(c.converted);
        status.SetErrorCount(c.errors);
        status.FixTotal();
        EXPECT_EQ(status.TotalRows(), c.expected) << c.total << " " << c.converted << " " << c.errors;
    }
}
