// SPDX-License-Identifier: GPL-3.0-or-later
// The animated pointer's clock as the real backend uses it: a step may come up to a quarter of its
// time late, to share a wake-up, and the steps after it keep their rhythm.
#include <gtest/gtest.h>

#include <memory>

#include "platform/pointer_animation.h"

namespace {

using platform::AnimatedPointer;
using platform::PointerAnimation;

std::shared_ptr<const AnimatedPointer> threeSteps()
{
    auto pointer = std::make_shared<AnimatedPointer>();
    pointer->images.resize(3);
    // 100, 200 and 80 ms: a cycle of 380 ms.
    pointer->steps = { { 0, 100 }, { 1, 200 }, { 2, 80 } };
    return pointer;
}

TEST(PointerAnimation, AStepUpToAQuarterLateKeepsTheRhythmOfTheStepsAfterIt)
{
    struct Row {
        const char* what;
        uint32_t stepAt; // when the loop woke and advanced
        size_t image; // what shows then
        uint32_t nextDue; // ms to the next step's due time
        uint32_t nextLatest; // ms to its latest time, a quarter of its length later
    };
    // Started at 1000: steps due at 1100, 1300, 1380, 1480 ...
    const Row rows[] = {
        { "before the first step: a quarter of 100 ms later at most", 1000, 0, 100, 125 },
        { "the first step on time", 1100, 1, 200, 250 },
        { "the first step a quarter late: the second is still due at 1300", 1125, 1, 175, 225 },
        { "the first step a little late", 1110, 1, 190, 240 },
        { "the second step a quarter late: the third due at 1380", 1350, 2, 30, 50 },
        { "a whole cycle later, on time", 1480, 1, 200, 250 },
        { "a cycle and a quarter of a step late", 1505, 1, 175, 225 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        PointerAnimation animation;
        animation.start(threeSteps(), 1000);
        // The loop wakes at each latest time before the one looked at, as an idle game does.
        for (uint32_t now = 1000; now < row.stepAt;) {
            const uint32_t wait = animation.msToLatestStep(now);
            if (now + wait >= row.stepAt)
                break;
            now += wait;
            animation.advance(now);
        }
        animation.advance(row.stepAt);
        EXPECT_EQ(animation.image(), row.image);
        EXPECT_EQ(animation.msToNextStep(row.stepAt), row.nextDue);
        EXPECT_EQ(animation.msToLatestStep(row.stepAt), row.nextLatest);
    }
}

TEST(PointerAnimation, AStepPastItsLatestTimeIsDueAtOnce)
{
    PointerAnimation animation;
    animation.start(threeSteps(), 1000);
    EXPECT_EQ(animation.msToLatestStep(1124), 1u);
    EXPECT_EQ(animation.msToLatestStep(1125), 0u);
    EXPECT_EQ(animation.msToLatestStep(1400), 0u);
    animation.stop();
    EXPECT_EQ(animation.msToLatestStep(1400), UINT32_MAX);
}

} // namespace
