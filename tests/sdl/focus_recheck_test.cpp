// SPDX-License-Identifier: GPL-3.0-or-later
// A loss of focus soon after the game's own bring-back is looked at again when the guard time is
// over, however many came meanwhile; any other loss is answered at once. In virtual time.
#include <gtest/gtest.h>

#include <optional>

#include "platform/sdl/focus_recheck.h"

namespace {

using platform::FocusRecheck;
constexpr uint32_t guard = FocusRecheck::guardMs;

TEST(FocusRecheck, ALossSoonAfterTheBringBackIsLookedAtOnceWhenTheGuardTimeIsOver)
{
    // Also across the wrap of the tick count.
    for (const uint32_t back : {1000u, 0xFFFFFF00u}) {
        SCOPED_TRACE(back);
        FocusRecheck recheck;
        recheck.broughtBack(back);
        EXPECT_FALSE(recheck.answerNow(back + 20));   // the desktop takes the focus straight away
        EXPECT_FALSE(recheck.answerNow(back + 200));  // a second switch 200 ms later
        EXPECT_EQ(recheck.msToDue(back + 200), guard - 200);
        EXPECT_FALSE(recheck.due(back + guard - 1));
        EXPECT_TRUE(recheck.due(back + guard));
        EXPECT_FALSE(recheck.due(back + guard + 1));  // one look for both losses
        EXPECT_EQ(recheck.msToDue(back + guard + 1), std::nullopt);
    }
}

TEST(FocusRecheck, OtherLossesAreAnsweredAtOnceAndLeaveNothingWaiting)
{
    struct Case {
        const char* name;
        std::optional<uint32_t> broughtBackAt;
        uint32_t lossAt;
    } cases[] = {
        {"never brought back", std::nullopt, 100},
        {"the guard time just over", 1000, 1000 + guard},
        {"long after", 1000, 60000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FocusRecheck recheck;
        if (c.broughtBackAt)
            recheck.broughtBack(*c.broughtBackAt);
        EXPECT_TRUE(recheck.answerNow(c.lossAt));
        EXPECT_EQ(recheck.msToDue(c.lossAt), std::nullopt);
        EXPECT_FALSE(recheck.due(c.lossAt + 10 * guard));
    }
}

// The look answered by a bring-back starts a guard time of its own; a loss within it waits again.
TEST(FocusRecheck, EachBringBackStartsItsOwnGuardTime)
{
    FocusRecheck recheck;
    recheck.broughtBack(0);
    EXPECT_FALSE(recheck.answerNow(200));
    ASSERT_TRUE(recheck.due(guard));
    recheck.broughtBack(guard + 5);
    EXPECT_EQ(recheck.msToDue(guard + 5), std::nullopt);
    EXPECT_FALSE(recheck.answerNow(guard + 205));
    EXPECT_FALSE(recheck.due(2 * guard));
    EXPECT_TRUE(recheck.due(2 * guard + 5));
}

} // namespace
