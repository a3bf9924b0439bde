/*
 * Checks that TAppSettings maps the registry value NotShowLaunch onto ShowLaunch in both
 * directions, with Load reading it from ProductRegKey and Save writing it there.
 */
#include "app/UAppSettings.h"

#include "base/URegistry.h"

#include <gtest/gtest.h>

using namespace tessaline;

TEST(AppSettings, NotShowLaunchReadsAsBooleanAndAnythingElseShowsTheDialog) {
    const struct {
        const char *stored;
        bool showLaunch;
    } cases[] = {{"-1", false},   {"1", false}, {"TRUE", false}, {"0", true},
                 {"false", true}, {"", true},   {"yes", true},   {"x", true}};
    for (const auto &c : cases) {
        WriteRegString(ProductRegKey, QStringLiteral("NotShowLaunch"), QString::fromUtf8(c.stored));
        TAppSettings settings;
        // ShowLaunch starts at the opposite of the expected value, so a pass proves Load assigned
        // it. For example, with "-1" it starts true and must end false.
        settings.ShowLaunch = !c.showLaunch;
        settings.Load();
        EXPECT_EQ(settings.ShowLaunch, c.showLaunch) << c.stored;
    }
}

TEST(AppSettings, SaveWritesMinusOneForDoNotShowAndZeroForShow) {
    TAppSettings settings;
    settings.ShowLaunch = false;
    settings.Save();
    EXPECT_EQ(ReadRegString(ProductRegKey, QStringLiteral("NotShowLaunch")), QStringLiteral("-1"));
    settings.ShowLaunch = true;
    settings.Save();
    EXPECT_EQ(ReadRegString(ProductRegKey, QStringLiteral("NotShowLaunch")), QStringLiteral("0"));
}
