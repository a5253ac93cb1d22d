// SPDX-License-Identifier: GPL-3.0-or-later
// What the game holds of the desktop while it runs and gives back when it ends: the screen saver
// stays away on a long idle start screen; a signal inside any of the game's waits (a message box,
// the countdown, the pause after a ball) ends it cleanly; and after a ball the desktop's pointer
// waits at the centre of the screen.
#include <signal.h>

#include <string>

#include "desktop_observer.h"
#include "game_test.h"
#include "screen_saver_bus.h"

namespace e2e {
namespace {

constexpr int screenWidth = 1024, screenHeight = 768;
// The X screen saver's timeout in these tests, and how long the start screen is left idle: four
// timeouts over, which a screen saver merely put off once or twice would not survive.
constexpr int saverSeconds = 5;
constexpr int idleSeconds = 20;
class DesktopBackTest : public GameTest {
protected:
    Box hen(int k) const { return scene::hen(k, screenWidth, screenHeight, scene::henWidth, scene::henHeight); }

    Shot startAndWaitForStartScreen(bool windowManager, const std::vector<std::string>& env = {})
    {
        startGame(screenWidth, screenHeight, windowManager, env);
        Shot shot;
        EXPECT_TRUE(waitForScreen("status-corner", 15s, scene::statusCornerShown, &shot));
        return shot;
    }

    // Types the level's letters in the order of the hens; the last one starts the countdown.
    void typeLevel(const std::string& letters)
    {
        for (const char letter : letters) {
            key(std::string(1, letter));
            sleepFor(150ms);
        }
        ASSERT_TRUE(waitForScreen("countdown", 8s, scene::countdownShown));
    }

    // Plays to level 3 by the keys, turns its first hen into a ball by its letter and, once the
    // balls are armed, sends the pointer onto it again with the same letter: a life is lost and
    // the blocking pause begins. The moment the ball was hit.
    Clock::time_point hitABall()
    {
        key("Return");
        sleepFor(1000ms);
        typeLevel("acbdefgh");
        EXPECT_TRUE(waitForScreen("level-2", 15s, [](const Shot& s) { return !scene::countdownShown(s); }));
        sleepFor(500ms);
        typeLevel("ijklmnop");
        EXPECT_TRUE(waitForScreen("level-3", 15s, [](const Shot& s) { return !scene::countdownShown(s); }));
        sleepFor(500ms);
        const Box ball = hen(1);
        key("q");
        EXPECT_TRUE(waitForScreen("ball", 5s, [&](const Shot& s) { return scene::ballPixels(s, ball) >= 150; }));
        sleepFor(2500ms); // armed 1.5 s after the catch
        EXPECT_TRUE(scene::lifeIconShown(x().capture(), scene::lifeIcon2));
        key("q");
        const Box dust { ball.centreX() - 38, ball.centreY() - 38, 77, 77 };
        EXPECT_TRUE(waitForScreen("dust-cloud", 5s, [&](const Shot& s) { return scene::dustPixels(s, dust) >= 100; }));
        return Clock::now();
    }

    void expectCleanEnd(DesktopObserver& observer)
    {
        const auto code = game().waitExit(15s);
        ASSERT_TRUE(code) << "still running after the signal";
        EXPECT_EQ(*code, 0);
        EXPECT_FALSE(x().windowOf(game().pid())) << "the window stayed";
        EXPECT_TRUE(observer.keyboardFree()) << "the keyboard is still held";
    }
};

// With the X screen saver set to come on after a few seconds, a long idle start screen never brings
// it; once the game is gone it comes on as set. No desktop answers on D-Bus here.
TEST_F(DesktopBackTest, ALongIdleStartScreenKeepsTheScreenSaverAway)
{
    startAndWaitForStartScreen(false, { "DBUS_SESSION_BUS_ADDRESS=disabled:" });
    SpawnOptions client;
    client.env = x().clientEnvironment();
    ASSERT_EQ(run({ "xset", "s", std::to_string(saverSeconds), "0" }, client), 0);
    DesktopObserver observer(x().display());
    ASSERT_TRUE(observer.connected());

    const auto end = Clock::now() + std::chrono::seconds(idleSeconds);
    int seconds = 0;
    while (Clock::now() < end) {
        ASSERT_FALSE(observer.screenSaverOn()) << "the screen saver came on after " << seconds << " s on the start screen";
        ASSERT_TRUE(game().running());
        sleepFor(1000ms);
        ++seconds;
    }

    game().signal(SIGTERM);
    expectCleanEnd(observer);
    const auto limit = Clock::now() + 15s;
    bool on = false;
    while (!on && Clock::now() < limit) {
        on = observer.screenSaverOn();
        sleepFor(250ms);
    }
    EXPECT_TRUE(on) << "the screen saver did not come on after the game";
}

// Where the desktop's screen saver answers on the session bus, the game asks it to hold off from
// the start screen on, holds that through a long idle start screen, and lets go when it ends.
TEST_F(DesktopBackTest, OnADesktopThatAnswersOnDBusTheStartScreenHoldsTheScreenSaverOff)
{
    ScreenSaverBus bus;
    startAndWaitForStartScreen(false, { "DBUS_SESSION_BUS_ADDRESS=" + bus.address() });
    const auto asked = Clock::now() + 10s;
    while (bus.held() == 0 && Clock::now() < asked)
        sleepFor(100ms);
    ASSERT_EQ(bus.held(), 1) << "the game did not ask the desktop to hold the screen saver off";
    for (int seconds = 0; seconds < idleSeconds; ++seconds) {
        ASSERT_EQ(bus.held(), 1) << "let go after " << seconds << " s on the start screen";
        ASSERT_TRUE(game().running());
        sleepFor(1000ms);
    }
    EXPECT_EQ(bus.asked(), 1);
    game().signal(SIGTERM);
    const auto code = game().waitExit(15s);
    ASSERT_TRUE(code);
    EXPECT_EQ(*code, 0);
    const auto released = Clock::now() + 5s;
    while (bus.held() > 0 && Clock::now() < released)
        sleepFor(100ms);
    EXPECT_EQ(bus.held(), 0) << "the screen saver is still held off after the game";
}

// SIGTERM inside the help box, SIGINT inside the countdown's waits: the game ends there with exit
// code 0 and gives the desktop back.
TEST_F(DesktopBackTest, ASignalInsideABoxOrTheCountdownEndsTheGameCleanly)
{
    struct Row {
        const char* where;
        int signal;
    };
    for (const Row row : { Row { "help box", SIGTERM }, Row { "countdown", SIGINT } }) {
        SCOPED_TRACE(row.where);
        startAndWaitForStartScreen(true);
        {
            DesktopObserver observer(x().display());
            ASSERT_TRUE(observer.connected());
            sleepFor(3000ms); // past the start-up phase
            if (row.signal == SIGTERM) {
                key("F1");
                ASSERT_TRUE(
                    waitForScreen("help-box", 5s, [](const Shot& s) { return scene::messageBox(s, scene::BoxKind::help).has_value(); }));
            } else {
                key("Return");
                sleepFor(1000ms);
                typeLevel("acbdefgh");
                sleepFor(1000ms);
                ASSERT_TRUE(scene::countdownShown(x().capture()));
            }
            EXPECT_FALSE(observer.keyboardFree()) << "the game does not hold the keyboard while it plays";
            game().signal(row.signal);
            expectCleanEnd(observer);
        } // the observer goes before the server
        TearDown();
    }
}

// After a ball the game holds still: 3 s with the dust cloud and no pointer, then 1.5 s with the
// pointer at the screen's centre, where the desktop's pointer is too. A SIGHUP inside that pause
// ends the game once the pause is over, cleanly.
TEST_F(DesktopBackTest, AfterABallThePointerWaitsAtTheCentreAndASignalInThePauseEndsTheGameCleanly)
{
    startAndWaitForStartScreen(true);
    DesktopObserver observer(x().display());
    ASSERT_TRUE(observer.connected());
    sleepFor(3000ms);
    const auto hit = hitABall();
    ASSERT_FALSE(HasFailure());
    moveTo(scene::barePoint(screenWidth, screenHeight)); // the player's hand, ignored during the pause
    sleepFor(std::chrono::duration_cast<Millis>(hit + 3600ms - Clock::now()));
    PointerPlace at = x().pointer();
    EXPECT_EQ(at.x, screenWidth / 2);
    EXPECT_EQ(at.y, screenHeight / 2);
    game().signal(SIGHUP);
    expectCleanEnd(observer);
    at = x().pointer();
    EXPECT_EQ(at.x, screenWidth / 2) << "when the pause ended";
    EXPECT_EQ(at.y, screenHeight / 2) << "when the pause ended";
}

} // namespace
} // namespace e2e
