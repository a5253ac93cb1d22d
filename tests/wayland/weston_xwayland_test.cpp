// SPDX-License-Identifier: GPL-3.0-or-later
// The real game through Xwayland on weston's desktop: full screen from its first frame, over
// the panel, and still so after its bring-back on the first loss of focus (weston without a seat
// takes the focus away as soon as it gives it); SIGTERM ends it with 0 and the panel is back.
#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "process.h"
#include "scene.h"
#include "weston_session.h"

namespace e2e {
namespace {

constexpr int screenWidth = 1024, screenHeight = 768;
// The panel's strip right of the status corner: dark on the desktop, sky under the game.
constexpr Box panelStrip{scene::statusCorner.width, 0, screenWidth - scene::statusCorner.width, WestonSession::panelHeight};

double panelShare(const Shot& shot)
{
    return shot.share(panelStrip, [](Rgb c) { return c.r < 80 && c.g < 80 && c.b < 80; });
}

bool gameCoversPanel(const Shot& shot)
{
    return scene::statusCornerShown(shot) && panelShare(shot) < 0.05;
}

TEST(WestonXwaylandTest, FullScreenOverThePanelThroughTheBringBackThenEndsOnSigterm)
{
    if (const auto why = WestonSession::unavailable()) {
        GTEST_SKIP() << *why;
    }
    WestonSession weston(screenWidth, screenHeight);
    ASSERT_TRUE(weston.ready()) << "weston did not start; see " << weston.folder() / "weston.log";

    SpawnOptions options;
    options.log = (weston.folder() / "hennix.log").string();
    Process game(weston.xClient({"SDL_VIDEODRIVER=x11", HENNIX_PROGRAM}), options);
    const auto waitFor = [&](Millis limit, const std::function<bool(const Shot&)>& test) {
        for (const auto end = Clock::now() + limit; Clock::now() < end; sleepFor(100ms)) {
            if (test(weston.capture())) {
                return true;
            }
        }
        return false;
    };
    const auto failed = [&](const char* name) {
        const auto folder = std::filesystem::path("/tmp/hennix-e2e-failures");
        std::error_code ignored;
        std::filesystem::create_directories(folder, ignored);
        weston.capture().savePng(folder / name);
        return testing::Message() << "see /tmp/hennix-e2e-failures/" << name;
    };

    ASSERT_TRUE(waitFor(20s, [&](const Shot& s) { return gameCoversPanel(s); }))
        << "the game never covered the whole output; " << failed("weston-start.png");
    // The start screen takes the desktop after a few seconds; the focus goes and the game brings
    // itself back. It must still cover the panel then, and stay so.
    sleepFor(6s);
    EXPECT_TRUE(gameCoversPanel(weston.capture())) << "the panel came back in front; " << failed("weston-later.png");
    sleepFor(1s);
    EXPECT_TRUE(gameCoversPanel(weston.capture())) << failed("weston-later-still.png");

    game.signal(SIGTERM);
    const auto code = game.waitExit(15s);
    ASSERT_TRUE(code) << "the game did not end on SIGTERM";
    EXPECT_EQ(*code, 0);
    EXPECT_TRUE(waitFor(5s, [&](const Shot& s) { return panelShare(s) > 0.8; }))
        << "the panel did not come back; " << failed("weston-end.png");
}

} // namespace
} // namespace e2e
