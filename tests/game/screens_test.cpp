// SPDX-License-Identifier: GPL-3.0-or-later
// The screen the game covers: monitors that change while it runs.
#include <gtest/gtest.h>

#include "support/game_driver.h"

namespace {

TEST(ScreenChange, TheWindowAndBackgroundCoverTheNewScreenAndTheRoundGoesOn)
{
    GameDriver game;
    game.runFor(3000);
    game.click(*game.form().StartExitButton);
    game.runFor(2000);
    ASSERT_TRUE(game.form().ZeitTimer->enabled());
    const int hensBefore = game.state().HensLeft;

    game.desktop().changeScreen({1920, 1080});
    game.runFor(100);

    EXPECT_EQ(game.form().bounds(), (toolkit::Rect{0, 0, 1920, 1080}));
    EXPECT_EQ(game.form().Background->bounds(), (toolkit::Rect{0, 0, 1920, 1080}));
    EXPECT_EQ(game.desktop().frameSize(), (platform::Size{1920, 1080}));
    EXPECT_TRUE(game.form().ZeitTimer->enabled());
    EXPECT_EQ(game.state().HensLeft, hensBefore);
    for (const toolkit::Picture* hen : game.form().hens())
        if (hen->visible()) {
            EXPECT_LE(hen->left() + hen->width() / 2, 1920);
            EXPECT_LE(hen->top() + hen->height() / 2, 1080);
        }
}

} // namespace
