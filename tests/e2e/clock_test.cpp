// SPDX-License-Identifier: GPL-3.0-or-later
// A whole round that nobody plays: the 300-second clock runs out and ends the game.
#include "game_test.h"

namespace e2e {
namespace {

class ClockTest : public GameTest { };

TEST_F(ClockTest, TheClockEndsTheRoundAfterFiveMinutes)
{
    startGame(1024, 768, true);
    Shot shot;
    ASSERT_TRUE(waitForScreen("status-corner", 15s, scene::statusCornerShown, &shot));
    key("Return");
    const auto start = Clock::now();
    const Box timeBar{12, 34, 69, 7};
    auto redInBar = [&](const Shot& s) { return s.count(timeBar, [](Rgb c) { return c.r > 200 && c.g < 60 && c.b < 60; }); };
    ASSERT_TRUE(waitForScreen("time-bar-full", 5s, [&](const Shot& s) { return redInBar(s) > 100; }, &shot));
    const int full = redInBar(shot);

    // Half way, the time bar is about half full and the game still runs.
    sleepFor(150s);
    shot = x().capture();
    const int half = redInBar(shot);
    EXPECT_LT(half, full * 3 / 4);
    EXPECT_GT(half, full / 4);
    EXPECT_FALSE(scene::messageBox(shot, scene::BoxKind::gameOver));

    // The clock cannot run faster than real time; it may run slower on a busy machine.
    ASSERT_TRUE(waitForScreen("game-over-box", 240s, [](const Shot& s) { return scene::messageBox(s, scene::BoxKind::gameOver).has_value(); },
                              &shot));
    const auto took = std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - start);
    std::cout << "the round lasted " << took.count() << " s\n";
    EXPECT_GE(took.count(), 299);
    EXPECT_LT(redInBar(shot), 5) << "the time bar is not empty";

    key("Return");
    const auto code = game().waitExit(15s);
    ASSERT_TRUE(code);
    EXPECT_EQ(*code, 0);
}

} // namespace
} // namespace e2e
