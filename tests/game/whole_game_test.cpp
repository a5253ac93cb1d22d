// SPDX-License-Identifier: GPL-3.0-or-later
// One whole game played with the mouse by a scripted player: all fourteen levels, the end state,
// and game over when the clock runs out. The sounds, boxes and levels seen are compared as a log.
#include <gtest/gtest.h>

#include "support/play.h"

namespace {

using namespace play;

constexpr size_t CatchSoundSize = 44 + 600;

TEST(WholeGame, AllLevelsByMouseThenTheClockEndsTheGame)
{
    MediaFolder media;
    media.write("#_hen-catch.wav", silentWave(CatchSoundSize - 44));
    media.write("#_game-over.wav", silentWave(100));
    GameOptions options;
    options.screen = {1280, 1024};
    options.programPath = media.programPath();
    GameDriver game(options);

    startRound(game);
    while (game.state().Level < 15) {
        clearLevel(game);
        ASSERT_FALSE(testing::Test::HasFatalFailure());
        game.desktop().note("player sees level " + std::to_string(game.state().Level));
    }
    EXPECT_EQ(game.state().Lives, 3);
    const int secondsLeft = game.form().ZeitTimer->tag();
    // Fourteen countdowns of 5.21 s each came out of the round's 300 seconds.
    EXPECT_LE(secondsLeft, 300 - 72);

    for (int second = 0; !game.box() && second <= secondsLeft + 2; ++second)
        game.runFor(1000);
    ASSERT_TRUE(game.box());
    game.answerBox();
    game.runFor(100);
    ASSERT_TRUE(game.finished());
    EXPECT_EQ(game.exitCode(), 0);
    EXPECT_FALSE(game.desktop().desktopLocked());
    EXPECT_FALSE(game.desktop().screenSaverInhibited());

    std::vector<std::string> expected;
    for (int level = 1; level <= 14; ++level) {
        for (int hen = 0; hen < 8; ++hen) {
            expected.push_back("sound stop");
            expected.push_back("sound memory " + std::to_string(CatchSoundSize));
        }
        expected.push_back("player sees level " + std::to_string(level + 1));
    }
    expected.push_back("sound stop");
    expected.push_back("sound file " + media.path() + "/#_game-over.wav");
    expected.push_back("box");
    expected.push_back("exit 0");

    std::vector<std::string> actual;
    for (const std::string& line : game.desktop().log()) {
        if (line.rfind("box ", 0) == 0) {
            // The caption names the publisher's address; the text is the game's own.
            EXPECT_EQ(line.rfind("box  Hennix over  <", 0), 0u) << line;
            EXPECT_TRUE(line.ends_with("> | \r\n\r\n>>>   G A M E   O V E R   <<<\t\t\r\n\r\n")) << line;
            actual.push_back("box");
        } else if (line.rfind("sound", 0) == 0 || line.rfind("player", 0) == 0 || line.rfind("exit", 0) == 0) {
            actual.push_back(line);
        }
    }
    EXPECT_EQ(actual, expected);
}

} // namespace
