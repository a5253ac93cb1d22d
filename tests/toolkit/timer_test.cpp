// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/timer.h"

#include "toolkit_fixture.h"

using TimerTest = ToolkitFixture;

TEST_F(TimerTest, TicksOncePerPeriodAndNeverPilesUpAfterABlock)
{
    int ticks = 0;
    auto& timer = form.make<toolkit::Timer>("T", 100u, true);
    timer.onTimer = [&](toolkit::Timer&) { ++ticks; };
    pass(99);
    EXPECT_EQ(ticks, 0);
    pass(1);
    EXPECT_EQ(ticks, 1);
    // A long block delivers one tick, not one per period missed.
    pass(1000);
    EXPECT_EQ(ticks, 2);
    pass(100);
    EXPECT_EQ(ticks, 3);
}

TEST_F(TimerTest, IntervalZeroNeverTicks)
{
    int ticks = 0;
    auto& timer = form.make<toolkit::Timer>("T", 0u, true);
    timer.onTimer = [&](toolkit::Timer&) { ++ticks; };
    pass(10000);
    EXPECT_EQ(ticks, 0);
}

TEST_F(TimerTest, SwitchingOnOrChangingTheIntervalStartsAFullPeriod)
{
    int ticks = 0;
    auto& timer = form.make<toolkit::Timer>("T", 100u, true);
    timer.onTimer = [&](toolkit::Timer&) { ++ticks; };
    pass(60);
    timer.setEnabled(true);  // already on: changes nothing
    pass(40);
    EXPECT_EQ(ticks, 1);
    pass(60);
    timer.setInterval(200);
    pass(100);
    EXPECT_EQ(ticks, 1);
    pass(100);
    EXPECT_EQ(ticks, 2);
    timer.setEnabled(false);
    pass(1000);
    EXPECT_EQ(ticks, 2);
    timer.setEnabled(true);
    pass(199);
    EXPECT_EQ(ticks, 2);
    pass(1);
    EXPECT_EQ(ticks, 3);
}

TEST_F(TimerTest, TicksWrapAroundTheTickCount)
{
    platform::headless::HeadlessPlatform late{{800, 600}, 0xFFFFFFF0u};
    toolkit::Application lateApp{late};
    toolkit::Form lateForm{lateApp, "Form", {0, 0, 800, 600}};
    int ticks = 0;
    auto& timer = lateForm.make<toolkit::Timer>("T", 100u, true);
    timer.onTimer = [&](toolkit::Timer&) { ++ticks; };
    late.sleep(50);
    lateApp.processMessages();
    EXPECT_EQ(ticks, 0);
    late.sleep(50);
    lateApp.processMessages();
    EXPECT_EQ(ticks, 1);
}

// The message loop's own turn: waits until something is due at the latest, then dispatches.
static void loopTurn(toolkit::Application& app)
{
    app.waitForMessage(UINT32_MAX);
    app.processMessages();
}

TEST_F(TimerTest, AToleratedTickRidesOnAnotherWakeUpOrComesThatMuchLate)
{
    struct Case {
        bool motionOn;
        std::vector<uint32_t> repaintTicks;  // when the tolerant timer ticked
    };
    // Repaint: 50 ms, may come 50 ms late. Motion: 80 ms, on time.
    const Case cases[] = {
        {true, {80, 160, 240, 320, 400}},   // every motion wake-up carries a repaint tick along
        {false, {100, 200, 300, 400}},      // alone: a period late, never piling up
    };
    for (const Case& c : cases) {
        platform::headless::HeadlessPlatform screen{{800, 600}};
        toolkit::Application loop{screen};
        toolkit::Form window{loop, "Form", {0, 0, 800, 600}};
        std::vector<uint32_t> repaints;
        std::vector<uint32_t> motions;
        auto& repaint = window.make<toolkit::Timer>("Repaint", 50u, true);
        repaint.setTolerance(50);
        repaint.onTimer = [&](toolkit::Timer&) { repaints.push_back(screen.ticks()); };
        auto& motion = window.make<toolkit::Timer>("Motion", 80u, c.motionOn);
        motion.onTimer = [&](toolkit::Timer&) { motions.push_back(screen.ticks()); };
        while (screen.ticks() < 400)
            loopTurn(loop);
        EXPECT_EQ(repaints, c.repaintTicks) << "motion on: " << c.motionOn;
        if (c.motionOn) {
            EXPECT_EQ(motions, (std::vector<uint32_t>{80, 160, 240, 320, 400}));
        }
    }
}
