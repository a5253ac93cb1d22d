// SPDX-License-Identifier: GPL-3.0-or-later
// A child's fingers on a touch screen: taps on Start, on hens and on bare ground, swipes across
// the hens, and the pause after a ball, in virtual time.
#include <gtest/gtest.h>

#include "support/play.h"
#include "toolkit/message_box.h"

namespace {

using namespace play;

// A live hen with nothing above the point a finger touches it at.
Picture* reachableHen(TGameForm& form)
{
    for (Picture* hen : form.hens())
        if (hen->visible() && TGameForm::isLiveHen(*hen) && touchPoint(form, *hen))
            return hen;
    return nullptr;
}

// Every live hen in turn, with bare ground between each and the next, as a swipe back and forth.
std::vector<Point> throughEveryHen(TGameForm& form)
{
    std::vector<Point> path;
    const std::optional<Point> bare = barePoint(form);
    if (!bare)
        return path;
    path.push_back(*bare);
    for (Picture* hen : form.hens())
        if (hen->visible() && TGameForm::isLiveHen(*hen))
            if (const std::optional<Point> onHen = touchPoint(form, *hen)) {
                path.push_back(*onHen);
                path.push_back(*bare);
            }
    return path;
}

struct FingerTest : ::testing::Test {
    GameDriver game;
    TGameForm& form() { return game.form(); }
    GameState& state() { return game.state(); }
    void tapOnto(const toolkit::Element& element)
    {
        game.tap(element.left() + element.width() / 2, element.top() + element.height() / 2);
        settle(game);
    }
};

TEST_F(FingerTest, ATapOnStartStartsTheRoundAndTapsCatchHensWithoutFlippingTheLetters)
{
    game.runFor(3000);
    tapOnto(*form().StartExitButton);
    ASSERT_TRUE(form().TavroTimer->enabled()) << "the round runs";

    for (int catches = 1; catches <= 3; ++catches) {
        Picture* hen = reachableHen(form());
        ASSERT_TRUE(hen);
        ASSERT_TRUE(tapHen(game, *hen));
        EXPECT_FALSE(hen->visible());
        EXPECT_EQ(state().HensLeft, 8 - catches);
        EXPECT_FALSE(state().LettersTransparent) << "a tap that catches a hen clicks nothing";
    }

    // A tap on bare ground is one left click: the letters flip once, and back with the next.
    const std::optional<Point> bare = barePoint(form());
    ASSERT_TRUE(bare);
    game.tap(bare->x, bare->y);
    settle(game);
    EXPECT_TRUE(state().LettersTransparent);
    game.tap(bare->x, bare->y);
    settle(game);
    EXPECT_FALSE(state().LettersTransparent);
    EXPECT_EQ(state().HensLeft, 5);
}

TEST_F(FingerTest, ASwipeCatchesEveryHenItPassesOverWithBareGroundBetween)
{
    startRound(game);
    const std::vector<Point> path = throughEveryHen(form());
    ASSERT_GE(path.size(), 5u);
    // Two hens, crossing bare ground before each; the finger stays down throughout.
    swipe(game, {path.begin(), path.begin() + 5});
    EXPECT_EQ(state().HensLeft, 6);
    EXPECT_FALSE(state().LettersTransparent);
}

// After a ball is hit, the finger lifts during the pause; the pointer waits at the centre when
// it ends, and the next tap on a hen catches it.
TEST_F(FingerTest, AfterABallTheNextTapOnAHenCatchesIt)
{
    startRound(game);
    playToLevel(game, 3);
    ASSERT_FALSE(HasFatalFailure());
    Picture* ball = reachableHen(form());
    ASSERT_TRUE(ball);
    ASSERT_TRUE(tapHen(game, *ball));
    ASSERT_EQ(ball->hint(), "") << "the hen became a ball";
    game.runFor(1500);
    ASSERT_TRUE(ball->enabled()) << "the ball is armed";

    const std::optional<Point> onBall = touchPoint(form(), *ball);
    ASSERT_TRUE(onBall);
    game.fingerDown(onBall->x, onBall->y);
    game.runFor(100);

    ASSERT_EQ(state().Lives, 2);
    // In the pause: the finger lifts where it touched.
    game.fingerUp(onBall->x, onBall->y);
    game.runFor(4500);
    const toolkit::Size screen = game.application().screenSize();
    EXPECT_EQ(game.application().cursorPos(), (Point{screen.width / 2, screen.height / 2}));
    EXPECT_EQ(state().Lives, 2);
    EXPECT_FALSE(state().LettersTransparent);

    const int before = state().HensLeft;
    Picture* hen = reachableHen(form());
    ASSERT_TRUE(hen);
    ASSERT_TRUE(tapHen(game, *hen));
    EXPECT_EQ(state().HensLeft, before - 1) << "caught";
    EXPECT_EQ(state().Lives, 2);
}

TEST_F(FingerTest, TheGameOverBoxClosesWithATapOnItsButton)
{
    startRound(game);
    game.keyDown(vk::Escape);
    game.runFor(1600);
    ASSERT_TRUE(game.box());
    const toolkit::Rect ok = game.application().scale().toLogical(game.box()->okButton());
    game.tap(ok.x + ok.width / 2, ok.y + ok.height / 2);
    game.runFor(100);
    EXPECT_TRUE(game.finished());
}

// Level 1 by taps, level 2 by swipes, each through its countdown, with no mouse and no key.
TEST_F(FingerTest, AChildPlaysLevelsOneAndTwoByTapsAndSwipesAlone)
{
    game.runFor(3000);
    tapOnto(*form().StartExitButton);
    ASSERT_TRUE(form().TavroTimer->enabled());

    for (int level = 1; level <= 2; ++level) {
        ASSERT_EQ(state().Level, level);
        for (int attempt = 0; !state().LevelChangeBusy && state().Level == level; ++attempt) {
            ASSERT_LT(attempt, 50) << "level " << level << " cannot be cleared by finger";
            if (level == 1) {
                Picture* hen = reachableHen(form());
                ASSERT_TRUE(hen);
                tapHen(game, *hen);
            } else {
                swipe(game, throughEveryHen(form()));
            }
        }
        EXPECT_TRUE(state().LevelChangeBusy) << "the countdown to level " << level + 1;
        finishLevelChange(game);
        EXPECT_EQ(state().Level, level + 1);
        EXPECT_FALSE(state().LettersTransparent);
    }
    EXPECT_EQ(state().Lives, 3);
}

} // namespace
