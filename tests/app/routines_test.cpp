// SPDX-License-Identifier: GPL-3.0-or-later
// Delay and the message boxes: messages keep flowing while the game waits.
#include <gtest/gtest.h>

#include "app/unit_routines.h"
#include "support/game_driver.h"
#include "toolkit/message_box.h"

TEST(RoutinesTest, DelayWaitsByTheTickCountWhileTimersKeepTicking)
{
    GameDriver game;
    int ticks = 0;
    game.form().EnableTimer->setInterval(4);
    game.form().EnableTimer->onTimer = [&](toolkit::Timer&) { ++ticks; };
    uint64_t start = 0, afterZero = 0, afterTen = 0;
    int ticksInDelay = 0;
    // The waits run on the game's thread, inside a handler, as the game's own do.
    game.form().StartTimer->onTimer = [&](toolkit::Timer& timer) {
        timer.setEnabled(false);
        game.form().EnableTimer->setEnabled(true);
        start = game.now();
        Delay(0);
        afterZero = game.now();
        Delay(10);
        afterTen = game.now();
        ticksInDelay = ticks;
    };
    game.runFor(3100);
    EXPECT_EQ(afterZero, start);
    EXPECT_EQ(afterTen, start + 10);
    EXPECT_EQ(ticksInDelay, 2);
}

TEST(RoutinesTest, AMessageBoxBlocksInputToTheGameButNotItsTimers)
{
    GameDriver game;
    game.runFor(3000);
    toolkit::Timer& clock = *game.form().ZeitTimer;
    int ticks = 0;
    clock.onTimer = [&](toolkit::Timer&) { ++ticks; };
    clock.setEnabled(true);
    int keys = 0;
    game.form().onKeyDown = [&](toolkit::Form&, uint16_t&) { ++keys; };
    game.form().StartTimer->onTimer = [](toolkit::Timer& timer) {
        timer.setEnabled(false);
        ShowInfo(" Caption", "Text\r\n");
    };
    game.form().StartTimer->setEnabled(true);
    game.runFor(3010);
    ASSERT_NE(game.box(), nullptr);
    EXPECT_EQ(game.box()->caption(), " Caption");
    EXPECT_EQ(game.box()->flags(), toolkit::box::SystemModal | toolkit::box::IconInformation | toolkit::box::Ok);
    game.keyDown(vk::letter('A'));
    game.runFor(5000);
    EXPECT_EQ(keys, 0);
    EXPECT_GE(ticks, 7);
    game.answerBox();
    game.runFor(10);
    EXPECT_EQ(game.box(), nullptr);
    game.keyDown(vk::letter('A'));
    game.runFor(10);
    EXPECT_EQ(keys, 1);
}
