// SPDX-License-Identifier: GPL-3.0-or-later
// The levels as a player meets them, one after the other in one round: how each begins, what a
// catch does in it, and when its balls become dangerous.
#include <gtest/gtest.h>

#include "support/play.h"

namespace {

using namespace play;

struct LevelRules {
    int level;
    bool balls;            // a caught hen turns into a ball instead of vanishing
    uint32_t armingMs;     // a ball is armed this long after the latest catch
};

const LevelRules Rules[] = {
    {1, false, 0},     {2, false, 0},     {3, true, 1500},   {4, false, 0},     {5, true, 1500},
    {6, true, 1500},   {7, true, 1500},   {8, true, 1500},   {9, true, 1500},   {10, true, 1500},
    {11, true, 1500},  {12, true, 1000},  {13, true, 1000},  {14, true, 1000},
};

// A live hen whose centre nothing covers.
Picture* reachableHen(TGameForm& form)
{
    for (Picture* hen : form.hens()) {
        const toolkit::Rect& r = hen->bounds();
        const Point centre{r.x + r.width / 2, r.y + r.height / 2};
        if (hen->visible() && !hen->hint().empty() && centre.x > 0 && centre.y > 0 && centre.x < form.clientWidth() &&
            centre.y < form.clientHeight() && form.elementAt(centre, true) == hen)
            return hen;
    }
    return nullptr;
}

// Clears the level and lets the countdown run out, stopping at its very end: the new level is
// seen as it begins, before its hens have moved.
void arriveInNextLevel(GameDriver& game)
{
    catchUntilLevelChange(game);
    if (::testing::Test::HasFatalFailure())
        return;
    game.runFor(5000);
    for (int ms = 0; game.state().LevelChangeBusy; ++ms) {
        ASSERT_LT(ms, 1000) << "the countdown does not end";
        game.runFor(1);
    }
}

TEST(LaterLevels, EachLevelBeginsWithEightLiveHensAndACatchDoesWhatItsRulesSay)
{
    GameDriver game;
    TGameForm& form = game.form();
    startRound(game);
    for (const LevelRules& rules : Rules) {
        SCOPED_TRACE("level " + std::to_string(rules.level));
        if (rules.level > 1)
            arriveInNextLevel(game);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        ASSERT_EQ(game.state().Level, rules.level);

        // Every level begins with eight live hens, touchable, each with its letter.
        for (size_t k = 0; k < 8; ++k) {
            const Picture* hen = form.hens()[k];
            EXPECT_TRUE(hen->visible()) << hen->name();
            EXPECT_TRUE(hen->enabled()) << hen->name();
            EXPECT_EQ(hen->hint(), "Huhn") << hen->name();
            EXPECT_EQ(hen->graphic(), (hen->helpContext() == 1 ? form.VogelRight : form.VogelLeft)->graphic()) << hen->name();
            EXPECT_TRUE(form.labels()[k]->visible()) << form.labels()[k]->name();
        }
        EXPECT_EQ(game.state().HensLeft, 8);
        EXPECT_EQ(form.HenAnzeige->caption(), "8");

        // The hens held still for a moment, as if paused, so that the pointer can reach one.
        const bool moving = form.MoveTimer->enabled();
        form.MoveTimer->setEnabled(false);
        Picture* hen = reachableHen(form);
        ASSERT_TRUE(hen);
        const toolkit::Rect where = hen->bounds();
        const Label* label = form.labels()[size_t(hen->name()[5] - '1')];
        const Picture& ball = hen->helpContext() == 1 ? *form.BallRight : *form.BallLeft;
        ASSERT_TRUE(touchHen(game, *hen));
        const uint64_t caught = game.now();
        EXPECT_EQ(game.state().HensLeft, 7);
        EXPECT_EQ(form.HenAnzeige->caption(), "7");
        EXPECT_EQ(form.HenCountBar->position(), 7);
        EXPECT_FALSE(label->visible()) << "the letter of a caught hen stays";
        if (!rules.balls) {
            EXPECT_FALSE(hen->visible()) << "a caught hen stays";
        } else {
            // A harmless ball where the hen was, armed one period of the arming timer later.
            EXPECT_TRUE(hen->visible());
            EXPECT_EQ(hen->bounds(), where);
            EXPECT_EQ(hen->hint(), "");
            EXPECT_EQ(hen->graphic(), ball.graphic()) << "not a ball flying the hen's way";
            EXPECT_FALSE(hen->enabled()) << "the fresh ball is dangerous at once";
            game.runFor(uint32_t(caught + rules.armingMs - 1 - game.now()));
            EXPECT_FALSE(hen->enabled()) << "armed too soon";
            game.runFor(1);
            EXPECT_TRUE(hen->enabled()) << "not armed after " << rules.armingMs << " ms";
        }
        form.MoveTimer->setEnabled(moving);
    }
    playToLevel(game, 15);
    EXPECT_EQ(game.state().Level, 15);
}

} // namespace
