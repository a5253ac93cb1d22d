// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop's scale factor and the mapping between logical and device pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "platform/desktop_scale.h"
#include "toolkit/scale.h"

namespace {

using platform::Point;
using platform::Rect;
using platform::Size;
using toolkit::Scale;

TEST(DesktopScale, TheFirstFoundOfGdkScaleAndXftDpi)
{
    struct Case {
        const char* gdkScale;
        std::optional<double> xftDpi;
        double expected;
    };
    const Case cases[] = {
        {nullptr, std::nullopt, 1.0},
        {"2", 96.0, 2.0},        // GDK_SCALE comes first
        {"", 144.0, 1.5},        // an empty GDK_SCALE says nothing
        {"two", 120.0, 1.25},    // neither does a word
        {"0", 192.0, 2.0},       // nor zero
        {nullptr, 120.0, 1.25},
        {nullptr, 144.0, 1.5},
        {nullptr, 192.0, 2.0},
        {nullptr, 110.0, 1.25},  // to the nearest quarter
        {nullptr, 100.0, 1.0},
        {nullptr, 288.0, 3.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("GDK_SCALE=") + (c.gdkScale ? c.gdkScale : "(unset)") + " Xft.dpi=" + (c.xftDpi ? std::to_string(*c.xftDpi) : "(unset)"));
        EXPECT_EQ(platform::desktopScaleFrom(c.gdkScale, c.xftDpi), c.expected);
    }
}

TEST(DesktopScale, XftDpiIsReadFromTheResourceDatabase)
{
    EXPECT_EQ(platform::xftDpiFrom("Xft.antialias:\t1\nXft.dpi:\t192\nXft.hinting:\t1\n"), 192.0);
    EXPECT_EQ(platform::xftDpiFrom("Xft.dpi: 120\r\n"), 120.0);
    EXPECT_EQ(platform::xftDpiFrom("Xft.dpi:\t96\nXft.dpi:\t144\n"), 144.0);  // the last one counts
    EXPECT_EQ(platform::xftDpiFrom("*Xft.dpiX:\t144\nXcursor.size: 48\n"), std::nullopt);
    EXPECT_EQ(platform::xftDpiFrom("Xft.dpi:\tlarge\n"), std::nullopt);
    EXPECT_EQ(platform::xftDpiFrom(""), std::nullopt);
}

TEST(Scale, IsHeldBetweenOneAndEight)
{
    EXPECT_EQ(Scale(0.5, {}).percent(), 100);
    EXPECT_EQ(Scale(1.25, {}).percent(), 125);
    EXPECT_EQ(Scale(9, {}).percent(), 800);
    EXPECT_EQ(Scale(std::nan(""), {}).percent(), 100);
}

// Every logical position comes back from the device unchanged, and every device position maps
// to the logical pixel that covers it, at integer and fractional scales.
TEST(Scale, LogicalToDeviceAndBackKeepsThePosition)
{
    for (const double factor : {1.0, 1.25, 1.5, 1.75, 2.0, 3.0}) {
        SCOPED_TRACE("scale " + std::to_string(factor));
        const Scale scale(factor, {3840, 2160});
        for (int logical = -50; logical <= 3000; ++logical)
            ASSERT_EQ(scale.toLogical(scale.toDevice(logical)), logical) << "logical " << logical;
        for (int device = -50; device <= 3840; ++device) {
            const int logical = scale.toLogical(device);
            ASSERT_LE(scale.toDevice(logical), device) << "device " << device;
            ASSERT_GT(scale.toDevice(logical + 1), device) << "device " << device;
        }
    }
}

TEST(Scale, MapsPositionsAndRectanglesAsATableSays)
{
    struct Case {
        double factor;
        Size device;
        Size logicalScreen;
        Point devicePoint, logicalPoint;
        Rect logicalRect, deviceRect;
    };
    const Case cases[] = {
        // Exactly s times at an integer scale.
        {2.0, {3840, 2160}, {1920, 1080}, {101, 75}, {50, 37}, {98, 138, 59, 37}, {196, 276, 118, 74}},
        {1.0, {1920, 1080}, {1920, 1080}, {101, 75}, {101, 75}, {98, 138, 59, 37}, {98, 138, 59, 37}},
        // Fractional: the first device pixel of the logical one; the size rounded up wherever it sits.
        {1.25, {1920, 1080}, {1536, 864}, {5, 4}, {4, 3}, {98, 138, 59, 37}, {123, 173, 74, 47}},
        {1.25, {1920, 1080}, {1536, 864}, {1919, 1079}, {1535, 863}, {99, 138, 59, 37}, {124, 173, 74, 47}},
        {1.5, {1920, 1080}, {1280, 720}, {3, 2}, {2, 1}, {1, 1, 3, 3}, {2, 2, 5, 5}},
        // Reaching the logical screen's far edge reaches the device screen's.
        {1.5, {1366, 768}, {910, 512}, {1365, 767}, {909, 511}, {0, 0, 910, 512}, {0, 0, 1366, 768}},
        {1.5, {1366, 768}, {910, 512}, {0, 0}, {0, 0}, {900, 500, 10, 12}, {1350, 750, 16, 18}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("scale " + std::to_string(c.factor) + " on " + std::to_string(c.device.width) + "x" + std::to_string(c.device.height));
        const Scale scale(c.factor, c.device);
        EXPECT_EQ(scale.logicalScreen(), c.logicalScreen);
        EXPECT_EQ(scale.toLogical(c.devicePoint), c.logicalPoint);
        EXPECT_EQ(scale.toDevice(c.logicalRect), c.deviceRect);
        // The logical rectangle of a device one holds it.
        const Rect back = scale.toLogical(c.deviceRect);
        EXPECT_EQ(platform::intersect(back, c.logicalRect), c.logicalRect);
    }
}

} // namespace
