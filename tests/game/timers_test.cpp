// SPDX-License-Identifier: GPL-3.0-or-later
// The game's timers tick on time: only the repaint tick may wait for another wake-up of the loop.
// The start-up phase, the clock, the arming of the balls and the motion keep their periods exactly.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "support/play.h"

namespace {

using namespace play;

// Records when each of the timers ticked, in virtual milliseconds since the program started.
struct TickLog {
    std::map<std::string, std::vector<uint64_t>> ticks;

    void watch(GameDriver& game, Timer& timer)
    {
        timer.onTimer = [&game, this, name = timer.name(), inner = timer.onTimer](Timer& sender) {
            ticks[name].push_back(game.now());
            inner(sender);
        };
    }
};

std::vector<uint64_t> steps(const std::vector<uint64_t>& times)
{
    std::vector<uint64_t> out;
    for (size_t i = 1; i < times.size(); ++i)
        out.push_back(times[i] - times[i - 1]);
    return out;
}

TEST(GameTimers, OnlyTheRepaintTickMayComeLate)
{
    GameDriver game;
    TickLog log;
    TGameForm& form = game.form();
    for (Timer* timer : { form.StartTimer, form.ZeitTimer, form.EnableTimer, form.MoveTimer, form.ProcessMessageTimer })
        log.watch(game, *timer);

    // The start-up phase ends three seconds after the start, to the millisecond.
    game.runFor(3500);
    EXPECT_EQ(log.ticks["StartTimer"], (std::vector<uint64_t> { 3000 }));

    // The clock: a tick each second from Start on, while nothing else happens.
    game.click(*form.StartExitButton);
    settle(game);
    const uint64_t started = game.now();
    game.runFor(3200);
    EXPECT_EQ(log.ticks["ZeitTimer"], (std::vector<uint64_t> { started + 1000, started + 2000, started + 3000 }));
    // The repaint tick alone may wait up to twice its period for company.
    for (const uint64_t step : steps(log.ticks["ProcessMessageTimer"]))
        EXPECT_LE(step, 150u);

    // The balls are armed one and a half seconds after the latest catch.
    playToLevel(game, 3);
    ASSERT_EQ(game.state().Level, 3);
    log.ticks["EnableTimer"].clear();
    Picture* hen = nullptr;
    for (Picture* candidate : form.hens())
        if (touchHen(game, *candidate)) {
            hen = candidate;
            break;
        }
    ASSERT_TRUE(hen && hen->hint().empty()) << "no hen turned into a ball";
    const uint64_t caught = game.now();
    game.runFor(1700);
    EXPECT_EQ(log.ticks["EnableTimer"], (std::vector<uint64_t> { caught + 1500 }));

    // The hens fly a step every 80 ms.
    playToLevel(game, 4);
    ASSERT_EQ(game.state().Level, 4);
    log.ticks["MoveTimer"].clear();
    game.runFor(1000);
    const std::vector<uint64_t> motion = steps(log.ticks["MoveTimer"]);
    ASSERT_GE(motion.size(), 10u);
    EXPECT_EQ(motion, std::vector<uint64_t>(motion.size(), 80));
}

} // namespace
