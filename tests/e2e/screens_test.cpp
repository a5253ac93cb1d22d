// SPDX-License-Identifier: GPL-3.0-or-later
// The game on the screens families have: two monitors with the primary one right of the other
// (Xorg's dummy driver), and a 4K screen whose desktop asks for scale 2 (Xvfb and Xft.dpi) beside
// the same scene at 1080p. On each the window covers the primary monitor, Start puts the pointer
// in its middle, a typed letter takes the pointer to its hen, and a typed level is played to the
// countdown before Esc ends the game.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <string>

#include "game_test.h"

namespace e2e {
namespace {

// The scene the game lays out on a 1920x1080 monitor, and at scale 2 on a 3840x2160 one.
constexpr int logicalWidth = 1920, logicalHeight = 1080;

class ScreensTest : public GameTest {
protected:
    Box primary; // the primary monitor, in device pixels
    int scale = 1;

    // What the game shows on the primary monitor, made to look as it would at scale 1.
    Shot view(const Shot& shot) const
    {
        Shot part = shot.cropped(primary);
        return scale == 1 ? part : part.reduced(scale);
    }

    bool waitForView(const std::string& what, Millis limit, const std::function<bool(const Shot&)>& test, Shot* last = nullptr)
    {
        Shot full;
        const bool seen = waitForScreen(what, limit, [&](const Shot& s) { return test(view(s)); }, &full);
        if (last) {
            *last = full;
        }
        return seen;
    }

    static Box bigHen(int k) { return scene::hen(k, logicalWidth, logicalHeight, scene::bigHenWidth, scene::bigHenHeight); }

    // A logical box of the scene in device pixels of the desktop.
    Box onDevice(Box logical) const
    {
        return {primary.x + logical.x * scale, primary.y + logical.y * scale, logical.width * scale, logical.height * scale};
    }

    bool pointerIn(Box area)
    {
        const PointerPlace p = x().pointer();
        return p.x >= area.x && p.x < area.x + area.width && p.y >= area.y && p.y < area.y + area.height;
    }

    bool waitForPointer(const std::string& what, Box area, Millis limit)
    {
        const auto end = Clock::now() + limit;
        while (!pointerIn(area)) {
            if (Clock::now() >= end) {
                const PointerPlace p = x().pointer();
                ADD_FAILURE() << "the pointer is at (" << p.x << "," << p.y << "), not " << what << " (" << area.x << "," << area.y << " "
                              << area.width << "x" << area.height << ")";
                return false;
            }
            sleepFor(30ms);
        }
        return true;
    }

    void waitForWindowOnPrimary()
    {
        const auto end = Clock::now() + 60s;
        std::optional<WindowInfo> window;
        while (Clock::now() < end) {
            window = x().windowOf(game().pid());
            if (window && window->bounds.x == primary.x && window->bounds.y == primary.y && window->bounds.width == primary.width &&
                window->bounds.height == primary.height) {
                return;
            }
            sleepFor(50ms);
        }
        ADD_FAILURE() << "the window does not cover the primary monitor: "
                      << (window ? std::to_string(window->bounds.x) + "," + std::to_string(window->bounds.y) + " " +
                                       std::to_string(window->bounds.width) + "x" + std::to_string(window->bounds.height)
                                 : std::string("not shown"));
    }

    // From the status corner to the first level's hens; the scene without hens (whole screen).
    // `hens` stays empty when either was not seen. A loaded machine may take long for the first.
    Shot startRound(Shot* hens)
    {
        Shot empty;
        const auto start = Clock::now();
        if (!waitForView("status-corner", 60s, scene::statusCornerShown, &empty)) {
            return {};
        }
        std::cout << "status corner shown after " << std::chrono::duration_cast<Millis>(Clock::now() - start).count() << " ms\n";
        key("Return");
        const Shot emptyView = view(empty);
        Shot seen;
        if (waitForView("level-1-hens", 15s, [&](const Shot& v) {
            for (int k = 1; k <= 8; ++k) {
                if (!scene::henShown(v, emptyView, bigHen(k)) || !scene::labelShown(v, scene::label(bigHen(k)))) {
                    return false;
                }
            }
            return true;
        }, &seen)) {
            *hens = std::move(seen);
        }
        return empty;
    }

    // Types the first level's letters: each takes the pointer to its hen and catches it alone,
    // the last one brings the countdown. Then, in the next level, Esc, the game-over box, Return
    // and exit code 0.
    void typeLevelAndEnd(const Shot& empty)
    {
        const Shot emptyView = view(empty);
        const std::string letters = "acbdefgh"; // the first set has C before B
        for (int k = 1; k <= 8; ++k) {
            const std::string letter = letters.substr(size_t(k - 1), 1);
            key(letter);
            ASSERT_TRUE(waitForView("hen-" + letter + "-caught", 10s, [&](const Shot& v) {
                return scene::henGone(v, emptyView, bigHen(k)) || (k == 8 && scene::countdownShown(v));
            })) << "typing " << letter;
            if (k < 8) {
                // The pointer rests on the hen's place, so the next letter's move starts there.
                EXPECT_TRUE(waitForPointer("on hen " + letter, onDevice(bigHen(k)).grown(scale), 3s));
            }
        }
        ASSERT_TRUE(waitForView("countdown", 15s, scene::countdownShown));
        ASSERT_TRUE(waitForView("countdown-over", 20s, [](const Shot& v) { return !scene::countdownShown(v); }));
        key("Escape");
        ASSERT_TRUE(waitForView("game-over-box", 20s, [](const Shot& v) { return scene::messageBox(v, scene::BoxKind::gameOver).has_value(); }));
        key("Return");
        const auto code = game().waitExit(20s);
        ASSERT_TRUE(code) << "the game did not end after the game-over box";
        EXPECT_EQ(*code, 0);
    }
};

// The bounds of the pixels in `area` that differ clearly from the same ones of `other`.
Box changedBounds(const Shot& shot, const Shot& other, Box area)
{
    int left = area.x + area.width, top = area.y + area.height, right = area.x, bottom = area.y;
    for (int y = std::max(area.y, 0); y < std::min(area.y + area.height, shot.height()); ++y) {
        for (int x = std::max(area.x, 0); x < std::min(area.x + area.width, shot.width()); ++x) {
            const Rgb a = shot.at(x, y), b = other.at(x, y);
            if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 60) {
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x + 1);
                bottom = std::max(bottom, y + 1);
            }
        }
    }
    return right > left ? Box{left, top, right - left, bottom - top} : Box{};
}

class TwoMonitorsTest : public ScreensTest, public ::testing::WithParamInterface<bool> { };

TEST_P(TwoMonitorsTest, ThePrimaryRightOfTheOther)
{
    if (const std::string why = XServer::whyNoXorg(); !why.empty()) {
        GTEST_SKIP() << why;
    }
    const Box other{0, 0, 1280, 1024};
    primary = {1280, 0, 1920, 1080};
    ServerSetup setup;
    setup.windowManager = GetParam();
    setup.monitors = {{other, false}, {primary, true}};
    startGame(setup, {"GDK_SCALE="});
    const Shot before = x().capture();
    waitForWindowOnPrimary();

    Shot hens;
    const Shot empty = startRound(&hens);
    ASSERT_FALSE(hens.empty());
    EXPECT_TRUE(waitForPointer("in the primary's middle", {primary.centreX() - 1, primary.centreY() - 1, 3, 3}, 5s));
    EXPECT_LT(hens.cropped(other).changed(before.cropped(other), other), 0.001) << "the other monitor changed";

    // The pointer cannot leave for the other monitor's desktop while the game owns it.
    moveTo(200, 500);
    sleepFor(300ms);
    EXPECT_TRUE(pointerIn(primary)) << "the pointer left the primary monitor: x " << x().pointer().x;

    typeLevelAndEnd(empty);
}

INSTANTIATE_TEST_SUITE_P(Desktops, TwoMonitorsTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "openbox" : "bare"; });

struct ScaledDesktop {
    const char* name;
    int width, height;
    const char* resources;
    int scale;
};

void PrintTo(const ScaledDesktop& desktop, std::ostream* out)
{
    *out << desktop.name;
}

class ScaledScreenTest : public ScreensTest, public ::testing::WithParamInterface<ScaledDesktop> { };

// The same scene at 1080p and on a 4K screen whose desktop asks for scale 2: there every hen, label
// and the status corner twice the size in device pixels, the pointer and the catches as at 1080p.
TEST_P(ScaledScreenTest, HensStatusCornerAndTypedCatchesAtTheDesktopsScale)
{
    const ScaledDesktop desktop = GetParam();
    primary = {0, 0, desktop.width, desktop.height};
    scale = desktop.scale;
    ServerSetup setup = ServerSetup::xvfb(desktop.width, desktop.height, true);
    setup.resources = desktop.resources;
    startGame(setup, {"GDK_SCALE="});
    waitForWindowOnPrimary();

    Shot hens;
    const Shot empty = startRound(&hens);
    ASSERT_FALSE(hens.empty());
    keepForDocs(hens, std::string("level-1-") + desktop.name);
    EXPECT_TRUE(waitForPointer("in the screen's middle", {primary.centreX() - scale, primary.centreY() - scale, 2 * scale, 2 * scale}, 5s));

    // The view reduced to scale 1 matched the 1080p layout above; here the device pixels. The
    // hen's art has a clear margin, so what is drawn is a little smaller than its place.
    for (int k = 1; k <= 8; ++k) {
        const Box place = onDevice(bigHen(k));
        const Box drawn = changedBounds(hens, empty, {place.x - 20, place.y - 20, place.width + 40, place.height + 20}); // the label below aside
        if (k == 1) {
            std::cout << desktop.name << ": hen 1 drawn over " << drawn.width << "x" << drawn.height << " device pixels of its "
                      << place.width << "x" << place.height << "\n";
        }
        EXPECT_GE(drawn.width, scene::bigHenWidth * scale * 4 / 5) << "hen " << k;
        EXPECT_LE(drawn.width, place.width + 4) << "hen " << k;
        EXPECT_GE(drawn.height, scene::bigHenHeight * scale * 3 / 4) << "hen " << k;
        EXPECT_LE(drawn.height, place.height + 4) << "hen " << k;
        const Box label = onDevice(scene::label(bigHen(k)));
        EXPECT_GT(hens.share(label, [](Rgb c) { return near(c, scene::infoBk, 6); }), 0.4) << "label " << k;
    }
    // The status corner at its scale: the start button's face fills its scaled place.
    EXPECT_GT(hens.share(onDevice(scene::startButton).grown(-2 * scale), [](Rgb c) { return near(c, scene::btnFace, 6); }), 0.5);

    typeLevelAndEnd(empty);
}

INSTANTIATE_TEST_SUITE_P(Screens, ScaledScreenTest,
                         ::testing::Values(ScaledDesktop{"1080p", 1920, 1080, "", 1}, ScaledDesktop{"4k-scale-2", 3840, 2160, "Xft.dpi: 192", 2}),
                         [](const ::testing::TestParamInfo<ScaledDesktop>& info) { return std::string(info.param.scale == 1 ? "FullHd" : "UltraHdAtScale2"); });

} // namespace
} // namespace e2e
