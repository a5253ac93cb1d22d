// SPDX-License-Identifier: GPL-3.0-or-later
// Playing the real game as a child would: with the mouse and with the letter keys, through the
// first five levels, to the game-over box and a clean exit.
#include <string>

#include "game_test.h"

namespace e2e {
namespace {

constexpr int screenWidth = 1024, screenHeight = 768;

class PlayTest : public GameTest {
protected:
    Box hen(int k, bool big = false) const
    {
        return big ? scene::hen(k, screenWidth, screenHeight, scene::bigHenWidth, scene::bigHenHeight)
                   : scene::hen(k, screenWidth, screenHeight, scene::henWidth, scene::henHeight);
    }
    Box bare() const { return scene::barePoint(screenWidth, screenHeight); }

    // The game's screen before the round: background and status corner, nothing else.
    Shot waitForEmptyScene()
    {
        Shot shot;
        waitForScreen("status-corner", 15s, scene::statusCornerShown, &shot);
        return shot;
    }

    bool waitForHens(const std::string& what, const Shot& empty, bool big, Shot* last = nullptr)
    {
        return waitForScreen(what, 8s, [&](const Shot& shot) {
            for (int k = 1; k <= 8; ++k) {
                if (!scene::henShown(shot, empty, hen(k, big)) || !scene::labelShown(shot, scene::label(hen(k, big)))) {
                    return false;
                }
            }
            return true;
        }, last);
    }

    // The pointer crosses the bare background and comes to rest on the hen, as a hand on a mouse
    // does; a hand that was too quick for the game tries again.
    bool touch(const Box& target, const std::function<bool(const Shot&)>& caught)
    {
        for (int attempt = 0; attempt < 3; ++attempt) {
            moveTo(bare());
            sleepFor(150ms);
            moveTo(target);
            const auto end = Clock::now() + 1000ms;
            while (Clock::now() < end) {
                if (caught(x().capture())) {
                    return true;
                }
                sleepFor(30ms);
            }
        }
        keepForInspection(x().capture(), "not-caught");
        return false;
    }

    // Types a letter and waits until the hens counter goes down or the countdown comes.
    bool typeAndSeeCatch(const std::string& letter)
    {
        const int before = scene::henCountFill(x().capture());
        key(letter);
        const auto end = Clock::now() + 1500ms;
        while (Clock::now() < end) {
            const Shot shot = x().capture();
            if (scene::countdownShown(shot) || scene::henCountFill(shot) < before) {
                return true;
            }
            sleepFor(30ms);
        }
        return false;
    }

    // Types the letters of a level of flying hens until the level is done. A hen that flew under
    // the resting pointer may be caught before its letter comes, so a letter may catch nothing.
    void typeUntilCountdown(const std::string& letters)
    {
        int catches = 0;
        for (int i = 0; i < 24; ++i) {
            if (scene::countdownShown(x().capture())) {
                break;
            }
            catches += typeAndSeeCatch(letters.substr(size_t(i) % letters.size(), 1)) ? 1 : 0;
        }
        EXPECT_GE(catches, 4) << "the letters " << letters << " caught too few hens";
    }

    void checkWindowColour(const std::string& what, Rgb colour)
    {
        key("F8");
        waitForScreen(what + "-window-colour", 5s, [&](const Shot& s) { return scene::windowColourShare(s, colour) > 0.5; });
        key("F8");
        waitForScreen(what + "-background-back", 5s, [&](const Shot& s) { return scene::windowColourShare(s, colour) < 0.1; });
    }

    void waitThroughCountdown(const std::string& what, bool keep = false)
    {
        Shot shot;
        ASSERT_TRUE(waitForScreen(what + "-countdown", 8s, scene::countdownShown, &shot));
        if (keep) {
            keepForDocs(shot, "countdown");
        }
        ASSERT_TRUE(waitForScreen(what + "-countdown-over", 15s, [](const Shot& s) { return !scene::countdownShown(s); }));
    }

    void endWithEscAndReturn(bool keep)
    {
        key("Escape");
        Shot shot;
        ASSERT_TRUE(waitForScreen("game-over-box", 15s, [](const Shot& s) { return scene::messageBox(s, scene::BoxKind::gameOver).has_value(); },
                                  &shot));
        if (keep) {
            keepForDocs(shot, "game-over");
        }
        EXPECT_TRUE(game().running());
        key("Return");
        const auto code = game().waitExit(15s);
        ASSERT_TRUE(code) << "the game did not end after the game-over box";
        EXPECT_EQ(*code, 0);
    }
};

TEST_F(PlayTest, FiveLevelsWithMouseAndKeys)
{
    startGame(screenWidth, screenHeight, true);
    const Shot empty = waitForEmptyScene();
    ASSERT_FALSE(empty.empty());
    keepForDocs(empty, "start");

    // Level 1: a click on Start, eight big hens with their letters, caught with the pointer.
    click(scene::startButton.centreX(), scene::startButton.centreY());
    Shot shot;
    ASSERT_TRUE(waitForHens("level-1-hens", empty, true, &shot));
    keepForDocs(shot, "level-1");
    EXPECT_EQ(loudestSound(), 0) << "sound before the first catch";
    for (int k = 1; k <= 8; ++k) {
        const Box target = hen(k, true);
        const bool caught = touch(target, [&](const Shot& s) {
            return scene::henGone(s, empty, target) || (k == 8 && scene::countdownShown(s));
        });
        ASSERT_TRUE(caught) << "hen " << k << " of level 1 was not caught";
        if (k == 1) {
            const auto end = Clock::now() + 5s;
            while (loudestSound() < 1000 && Clock::now() < end) {
                sleepFor(50ms);
            }
            EXPECT_GE(loudestSound(), 1000) << "no catch sound";
        }
    }
    waitThroughCountdown("level-2", true);

    // Level 2: yellow window, hens at their own size, caught by typing.
    ASSERT_TRUE(waitForHens("level-2-hens", empty, false));
    checkWindowColour("level-2", scene::yellow);
    const std::string set2 = "ijklmnop";
    for (int k = 1; k <= 8; ++k) {
        key(set2.substr(size_t(k - 1), 1));
        ASSERT_TRUE(waitForScreen("level-2-hen-" + std::to_string(k) + "-caught", 5s, [&](const Shot& s) {
            return scene::henGone(s, empty, hen(k)) || (k == 8 && scene::countdownShown(s));
        }));
    }
    waitThroughCountdown("level-3");

    // Level 3: caught hens turn into balls; an armed ball costs a life and leaves a dust cloud.
    ASSERT_TRUE(waitForHens("level-3-hens", empty, false));
    checkWindowColour("level-3", scene::infoBk);
    for (int k = 1; k <= 7; ++k) {
        const Box target = hen(k);
        ASSERT_TRUE(touch(target, [&](const Shot& s) { return scene::ballPixels(s, target) >= 150; }))
            << "hen " << k << " of level 3 did not turn into a ball";
        EXPECT_FALSE(scene::labelShown(x().capture(), scene::label(target))) << "the letter stayed under ball " << k;
    }
    sleepFor(2500ms); // the balls are armed 1.5 s after the latest catch
    const Shot beforeHit = x().capture();
    ASSERT_TRUE(scene::lifeIconShown(beforeHit, scene::lifeIcon2));
    const Box ball = hen(1);
    moveTo(bare());
    sleepFor(150ms);
    moveTo(ball);
    const Box dust{ball.centreX() - 38, ball.centreY() - 38, 77, 77};
    ASSERT_TRUE(waitForScreen("dust-cloud", 5s, [&](const Shot& s) {
        return scene::dustPixels(s, dust) >= 100 && !scene::lifeIconShown(s, scene::lifeIcon2);
    }, &shot));
    EXPECT_TRUE(scene::lifeIconShown(shot, scene::lifeIcon3)) << "the last life icon went too";
    ASSERT_TRUE(waitForScreen("dust-cloud-gone", 10s, [&](const Shot& s) { return scene::dustPixels(s, dust) < 20; }));
    sleepFor(2000ms); // the game holds still a moment after the cloud
    const Box last = hen(8);
    ASSERT_TRUE(touch(last, [&](const Shot& s) { return scene::countdownShown(s); })) << "the last hen of level 3";
    waitThroughCountdown("level-4");

    // Level 4: the hens fly; they vanish when caught by their letters.
    checkWindowColour("level-4", scene::aqua);
    const Shot first = x().capture();
    sleepFor(300ms);
    const Shot second = x().capture();
    const Box playfield{0, 60, screenWidth, screenHeight - 60};
    EXPECT_GT(second.changed(first, playfield), 0.003) << "the hens of level 4 do not fly";
    typeUntilCountdown("stuvwxyz");
    waitThroughCountdown("level-5");

    // Level 5: flying hens that turn into flying balls.
    checkWindowColour("level-5", scene::moneyGreen);
    for (const char* letter : {"w", "d", "g", "i"}) {
        typeAndSeeCatch(letter);
    }
    ASSERT_TRUE(waitForScreen("level-5-balls", 3s, [](const Shot& s) { return scene::ballPixels(s, s.whole()) >= 500; }, &shot));
    keepForDocs(shot, "level-5");

    // Alt+F4, the window manager's key for closing a window, does not end the game.
    key("alt+F4");
    sleepFor(1000ms);
    ASSERT_TRUE(game().running()) << "Alt+F4 closed the game";
    endWithEscAndReturn(true);
}

TEST_F(PlayTest, TypingTwoLevelsHelpAndStop)
{
    startGame(screenWidth, screenHeight, false);
    const Shot empty = waitForEmptyScene();
    ASSERT_FALSE(empty.empty());
    key("Return");
    ASSERT_TRUE(waitForHens("level-1-hens", empty, true));

    // The first letter set has C before B: the labels of Image2 and Image3.
    const std::string set1 = "acbdefgh";
    for (int k = 1; k <= 8; ++k) {
        key(set1.substr(size_t(k - 1), 1));
        ASSERT_TRUE(waitForScreen("level-1-hen-" + std::to_string(k) + "-caught", 5s, [&](const Shot& s) {
            return scene::henGone(s, empty, hen(k, true)) || (k == 8 && scene::countdownShown(s));
        }));
        for (int other = k + 1; other <= 8; ++other) {
            EXPECT_TRUE(scene::henShown(x().capture(), empty, hen(other, true))) << "typing " << set1[size_t(k - 1)] << " took hen " << other;
        }
    }
    waitThroughCountdown("level-2");

    ASSERT_TRUE(waitForHens("level-2-hens", empty, false));
    const std::string set2 = "ijklmnop";
    for (int k = 1; k <= 8; ++k) {
        key(set2.substr(size_t(k - 1), 1));
        ASSERT_TRUE(waitForScreen("level-2-hen-" + std::to_string(k) + "-caught", 5s, [&](const Shot& s) {
            return scene::henGone(s, empty, hen(k)) || (k == 8 && scene::countdownShown(s));
        }));
    }
    waitThroughCountdown("level-3");
    ASSERT_TRUE(waitForHens("level-3-hens", empty, false));

    key("F1");
    Shot shot;
    ASSERT_TRUE(waitForScreen("help-box", 5s, [](const Shot& s) { return scene::messageBox(s, scene::BoxKind::help).has_value(); }, &shot));
    keepForDocs(shot, "help");
    key("Return");
    ASSERT_TRUE(waitForScreen("help-box-closed", 5s, [](const Shot& s) { return !scene::messageBox(s, scene::BoxKind::help); }));
    EXPECT_TRUE(game().running());
    endWithEscAndReturn(false);
}

} // namespace
} // namespace e2e
