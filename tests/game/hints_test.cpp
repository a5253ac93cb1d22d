// SPDX-License-Identifier: GPL-3.0-or-later
// The hints of the status corner: a button or a key ends a hint as the desktop's hints end, so that
// none stays drawn over the about box, the help box or the game-over message.
#include <gtest/gtest.h>

#include <functional>

#include "support/play.h"

namespace {

using namespace play;

TEST(Hints, AButtonAKeyOrABoxEndsTheHintAndItStaysAwayWhileThePointerRestsThere)
{
    struct Row {
        const char* name;
        bool round; // the round is running
        std::function<const toolkit::Element&(TGameForm&)> restOn;
        std::function<void(GameDriver&)> act;
        bool box; // a message box opens
    };
    const Row rows[] = {
        { "right click on Start: the about box", false, [](TGameForm& f) -> const toolkit::Element& { return *f.StartExitButton; },
            [](GameDriver& g) { g.click(platform::MouseButton::Right); }, true },
        { "F1 over a life icon: the help box", false, [](TGameForm& f) -> const toolkit::Element& { return *f.Tavro1; },
            [](GameDriver& g) { g.keyDown(vk::F1); }, true },
        { "a key without a command", false, [](TGameForm& f) -> const toolkit::Element& { return *f.Tavro1; },
            [](GameDriver& g) { g.keyDown(vk::function(2)); }, false },
        { "the clock running out over Start: the game-over message", true,
            [](TGameForm& f) -> const toolkit::Element& { return *f.StartExitButton; },
            [](GameDriver& g) {
                g.form().ZeitTimer->setTag(1);
                g.runFor(1000 + 1500);
            },
            true },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        GameDriver game;
        if (row.round)
            startRound(game);
        else
            game.runFor(3000);
        game.moveOnto(row.restOn(game.form()));
        game.runFor(800);
        ASSERT_TRUE(game.form().hintShown()) << "no hint to begin with";

        row.act(game);
        game.runFor(10);
        EXPECT_EQ(game.box() != nullptr, row.box);
        EXPECT_FALSE(game.form().hintShown()) << "the hint is still drawn";
        if (game.box()) {
            game.runFor(1000);
            EXPECT_FALSE(game.form().hintShown()) << "the hint came back over the box";
            game.answerBox();
            if (row.round) {
                game.runFor(100);
                EXPECT_EQ(game.exitCode(), 0);
                continue;
            }
        }
        // Still resting there, it does not come back.
        game.runFor(1000);
        EXPECT_FALSE(game.form().hintShown()) << "the hint came back";
    }
}

} // namespace
