// SPDX-License-Identifier: GPL-3.0-or-later
// The game window on a real X server: it covers the screen, shows its status corner, comes back in
// front of other programs and ends cleanly on SIGTERM.
#include <signal.h>

#include <sstream>

#include "game_test.h"

namespace e2e {
namespace {

struct Desktop {
    int width, height;
    bool windowManager;
};

void PrintTo(const Desktop& desktop, std::ostream* out)
{
    *out << desktop.width << "x" << desktop.height << (desktop.windowManager ? " with openbox" : " without a window manager");
}

std::string desktopName(const ::testing::TestParamInfo<Desktop>& info)
{
    std::ostringstream name;
    name << info.param.width << "x" << info.param.height << (info.param.windowManager ? "_openbox" : "_bare");
    return name.str();
}

class WindowTest : public GameTest, public ::testing::WithParamInterface<Desktop> { };

// Polls until the game's window is shown and covers the whole screen; the time that took.
std::optional<Millis> waitForFullScreen(XServer& x, pid_t game, Millis limit)
{
    const auto start = Clock::now();
    while (Clock::now() - start < limit) {
        const auto window = x.windowOf(game);
        if (window && window->bounds.x == 0 && window->bounds.y == 0 && window->bounds.width == x.width() &&
            window->bounds.height == x.height()) {
            return std::chrono::duration_cast<Millis>(Clock::now() - start);
        }
        sleepFor(20ms);
    }
    return std::nullopt;
}

TEST_P(WindowTest, CoversTheScreenShowsTheStatusCornerAndEndsOnSigterm)
{
    const Desktop desktop = GetParam();
    startGame(desktop.width, desktop.height, desktop.windowManager);
    // A wait, not a speed check (first_frame_bench measures that): under full load openbox has
    // taken more than 2 s.
    const auto took = waitForFullScreen(x(), game().pid(), 10000ms);
    ASSERT_TRUE(took) << "the window did not cover the " << desktop.width << "x" << desktop.height << " screen within 10 s";
    std::cout << "window covered the screen after " << took->count() << " ms\n";

    Shot shot;
    ASSERT_TRUE(waitForScreen("status-corner", 10s, scene::statusCornerShown, &shot));
    // Nothing of the round yet: no hens, so no letter labels anywhere.
    for (int k = 1; k <= 8; ++k) {
        const Box hen = scene::hen(k, desktop.width, desktop.height, scene::bigHenWidth, scene::bigHenHeight);
        EXPECT_FALSE(scene::labelShown(shot, scene::label(hen))) << "label " << k;
    }

    game().signal(SIGTERM);
    const auto code = game().waitExit(10s);
    ASSERT_TRUE(code) << "still running 10 s after SIGTERM";
    EXPECT_EQ(*code, 0);
}

INSTANTIATE_TEST_SUITE_P(Desktops, WindowTest,
                         ::testing::Values(Desktop{1024, 768, false}, Desktop{1024, 768, true}, Desktop{1920, 1080, false},
                                           Desktop{1920, 1080, true}),
                         desktopName);

class FrontTest : public GameTest { };

TEST_F(FrontTest, ComesBackInFrontWhenAnotherProgramIsActivated)
{
    startGame(1024, 768, true);
    ASSERT_TRUE(waitForFullScreen(x(), game().pid(), 10s));
    Shot own;
    ASSERT_TRUE(waitForScreen("status-corner", 10s, scene::statusCornerShown, &own));
    // The game keeps itself in front from the end of its start-up phase on.
    sleepFor(3500ms);
    own = x().capture();

    SpawnOptions options;
    options.env = x().clientEnvironment();
    Process other({"xmessage", "-center", "-buttons", "", "Another program wants the screen"}, options);
    std::optional<WindowInfo> otherWindow;
    const auto end = Clock::now() + 10s;
    while (!(otherWindow = x().windowOfClass("Xmessage")) && Clock::now() < end) {
        sleepFor(20ms);
    }
    ASSERT_TRUE(otherWindow) << "xmessage did not show up";

    const auto start = Clock::now();
    ASSERT_EQ(x().xdotool({"windowactivate", std::to_string(otherWindow->id)}), 0);
    const auto gameWindow = x().windowOf(game().pid());
    ASSERT_TRUE(gameWindow);
    bool back = false;
    Shot shot;
    while (!back && Clock::now() - start < 5s) {
        shot = x().capture();
        const auto window = x().windowOf(game().pid());
        back = window && window->bounds.width == x().width() && x().activeWindow() == window->id &&
               shot.changed(own, otherWindow->bounds) < 0.02;
        if (!back) {
            sleepFor(10ms);
        }
    }
    const auto took = std::chrono::duration_cast<Millis>(Clock::now() - start);
    if (!back) {
        keepForInspection(shot, "not-in-front");
    }
    ASSERT_TRUE(back) << "the game did not come back in front";
    std::cout << "back in front after " << took.count() << " ms\n";
    EXPECT_LE(took.count(), 500);
    EXPECT_TRUE(other.running());

    game().signal(SIGTERM);
    const auto code = game().waitExit(10s);
    ASSERT_TRUE(code);
    EXPECT_EQ(*code, 0);
}

} // namespace
} // namespace e2e
