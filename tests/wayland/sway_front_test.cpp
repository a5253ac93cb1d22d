// SPDX-License-Identifier: GPL-3.0-or-later
// Keeping in front natively on sway: when another workspace takes the screen, the game asks to be
// activated (xdg-activation) rather than minimising, which xdg-shell could never undo. sway by
// default marks the game urgent; set to focus on activation, it brings the game back at once.
#include <gtest/gtest.h>

#include <signal.h>

#include <memory>
#include <ostream>
#include <string>

#include "process.h"
#include "scene.h"
#include "sway_session.h"

namespace e2e {
namespace {

constexpr int screenWidth = 1024, screenHeight = 768;


struct Case {
    const char* name;
    const char* config;
    bool comesBack;  // sway gives the game the screen again; else it only marks it urgent
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class SwayFrontTest : public ::testing::TestWithParam<Case> { };

TEST_P(SwayFrontTest, AnotherWorkspaceTakesTheScreenAndTheGameAsksToBeActivated)
{
    if (const auto why = SwaySession::unavailable()) {
        GTEST_SKIP() << *why;
    }
    SwaySession sway(screenWidth, screenHeight, GetParam().config);
    ASSERT_TRUE(sway.ready()) << "sway did not start; see " << sway.folder() / "sway.log";
    SpawnOptions options;
    options.log = (sway.folder() / "hennix.log").string();
    // The protocol log shows what the game asked of the desktop.
    Process game(sway.client({"SDL_VIDEODRIVER=wayland", "WAYLAND_DEBUG=client", HENNIX_PROGRAM}, false), options);
    const auto waitFor = [&](Millis limit, auto test) {
        for (const auto end = Clock::now() + limit; Clock::now() < end; sleepFor(100ms)) {
            if (test()) {
                return true;
            }
        }
        return false;
    };
    ASSERT_TRUE(waitFor(20s, [&] { return scene::statusCornerShown(sway.capture()); })) << "the game never showed";
    // The headless desktop has no keyboard of its own; without one no window has the focus to lose.
    const auto keyboard = sway.startInput({"key", "Shift_L", "sleep", "30000"});
    sleepFor(4s);  // the start screen has taken the desktop

    ASSERT_EQ(sway.command("workspace 2"), 0);
    if (GetParam().comesBack) {
        // sway 1.7 sometimes leaves the output empty after such a switch back although the game is
        // the focused, visible, full-screen view (seen headless); its tree is what is checked.
        EXPECT_TRUE(waitFor(5s, [&] {
            const std::string tree = sway.tree();
            return contains(tree, "\"name\": \"Hennix\"") && contains(tree, "\"focused\": true") &&
                   !contains(tree, "\"name\": \"2\"");
        })) << "the game did not come back: " << sway.tree();
    } else {
        EXPECT_TRUE(waitFor(5s, [&] { return contains(sway.tree(), "\"urgent\": true"); }))
            << "the game did not ask to be activated";
        ASSERT_EQ(sway.command("workspace 1"), 0);
        EXPECT_TRUE(waitFor(5s, [&] { return scene::statusCornerShown(sway.capture()); }))
            << "the game is not there on its workspace";
    }
    EXPECT_TRUE(game.running()) << "the game ended";
    const std::string log = readFile(options.log);
    EXPECT_TRUE(contains(log, "xdg_activation_v1@")) << "no activation asked";
    EXPECT_FALSE(contains(log, "set_minimized")) << "minimised, which xdg-shell cannot undo";

    game.signal(SIGTERM);
    const auto code = game.waitExit(15s);
    ASSERT_TRUE(code) << "the game did not end on SIGTERM";
    EXPECT_EQ(*code, 0);
}

INSTANTIATE_TEST_SUITE_P(Sway, SwayFrontTest,
                         ::testing::Values(Case{"DefaultMarksUrgent", "", false},
                                           Case{"FocusOnActivation", "focus_on_window_activation focus\n", true}),
                         [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

} // namespace
} // namespace e2e
