/*
 * Checks WindowDisplayFault over a table of platform, X display and Wayland display values; an
 * empty result lets the window start, and every refusal must be one line that mentions needing a
 * display and a key=value hint.
 */
#include "workspace/UWindowStart.h"

#include <gtest/gtest.h>

using namespace tessaline;

TEST(WindowStart, ADesktopPlatformWithoutItsDisplayIsRefusedInOneLine) {
    // The table expects a semicolon list to pass when any entry can start, as wayland;xcb does
    // with an X display, while offscreen and vnc never need one.
    const struct {
        const char *platform, *display, *wayland;
        bool refused;
    } cases[] = {
        {"", "", "", true},
        {"", ":0", "", false},
        {"", "", "wayland-0", false},
        {"xcb", "", "wayland-0", true},
        {"xcb", ":1", "", false},
        {"wayland", ":0", "", true},
        {"wayland-egl", "", "wayland-0", false},
        {"wayland;xcb", ":0", "", false},
        {"offscreen", "", "", false},
        {"vnc:size=800x600", "", "", false},
        {"xcb;offscreen", "", "", false},
    };
    for (const auto &c : cases) {
        const QString fault = WindowDisplayFault(
            QString::fromLatin1(c.platform), QString::fromLatin1(c.display), QString::fromLatin1(c.wayland));
        // The streamed inputs name the failing row.
        EXPECT_EQ(!fault.isEmpty(), c.refused) << c.platform << " / " << c.display << " / " << c.wayland;
        if (c.refused) {
            EXPECT_FALSE(fault.contains(u'\n'));
            EXPECT_TRUE(fault.contains(QStringLiteral("needs a display")));
            EXPECT_TRUE(fault.contains(QStringLiteral("key=value")));
        }
    }
}
