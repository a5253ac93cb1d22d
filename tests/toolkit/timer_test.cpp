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
