// SPDX-License-Identifier: GPL-3.0-or-later
// A child's fingers on GNOME's compositor (mutter, headless), through Xwayland and natively:
// touches from mutter's remote-desktop session, the pictures from its screen cast. Levels 1 and 2
// played by taps and swipes alone, the game-over box tapped away; a tap on bare ground flips the
// letters once and a tap that catches a hen flips nothing; after a touch the mouse goes on from
// where the finger lifted, and its click counts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "mutter_remote.h"
#include "mutter_session.h"
#include "process.h"
#include "protocol_log.h"
#include "scene.h"

namespace e2e {
namespace {

constexpr int screenWidth = 1024, screenHeight = 768;
constexpr const char* escape = "0xff1b";

struct Spot {
    int x = 0, y = 0;
};

Box bigHen(int k) { return scene::hen(k, screenWidth, screenHeight, scene::bigHenWidth, scene::bigHenHeight); }
Box hen(int k) { return scene::hen(k, screenWidth, screenHeight, scene::henWidth, scene::henHeight); }
Spot centre(const Box& box) { return {box.centreX(), box.centreY()}; }

class MutterTouchTest : public ::testing::TestWithParam<bool> {
protected:
    bool xwayland() const { return GetParam(); }
    std::string path() const { return xwayland() ? "xwayland" : "native"; }

    void SetUp() override
    {
        if (const auto why = MutterSession::unavailable()) {
            GTEST_SKIP() << *why;
        }
        if (const auto why = MutterRemote::unavailable()) {
            GTEST_SKIP() << *why;
        }
        session_.emplace(screenWidth, screenHeight, true);
        ASSERT_TRUE(session_->ready()) << "mutter did not start; see " << session_->folder() / "mutter.log";
        remote_.emplace(*session_, screenWidth, screenHeight);
        ASSERT_TRUE(remote_->ready()) << "no screen cast; see " << remote_->log();
        // The keyboard, the mouse and the touch screen plugged in on the empty desktop, as on a
        // laptop: mutter adds its touch screen only at the first touch.
        ASSERT_TRUE(remote_->send("key 0xffe1 move 1 1 touch-down 1000 700 sleep 50 touch-up sleep 300"));
        options_.log = (session_->folder() / "hennix.log").string();
        game_.emplace(xwayland() ? session_->client({"SDL_VIDEODRIVER=x11", HENNIX_PROGRAM}, true)
                                 : session_->client({"SDL_VIDEODRIVER=wayland", "WAYLAND_DEBUG=client", HENNIX_PROGRAM}, false),
                      options_);
        ASSERT_TRUE(waitForScreen("the start screen", 20s, scene::statusCornerShown));
        // The start screen has taken the desktop, and the window its full size: its picture is
        // what every check of the round compares with.
        sleepFor(3500ms);
        ASSERT_TRUE(waitForScreen("the start screen once more", 5s, scene::statusCornerShown, &empty_));
    }

    void TearDown() override
    {
        if (HasFailure() && session_ && remote_) {
            const auto folder = std::filesystem::path("/tmp/hennix-e2e-failures");
            std::error_code ignored;
            std::filesystem::create_directories(folder, ignored);
            remote_->capture().savePng(folder / ("touch-" + path() + "-at-the-end.png"));
            empty_.savePng(folder / ("touch-" + path() + "-empty-scene.png"));
            for (const char* log : {"hennix.log", "remote.log", "mutter.log"}) {
                std::filesystem::copy_file(session_->folder() / log, folder / ("touch-" + path() + "-" + log),
                                           std::filesystem::copy_options::overwrite_existing, ignored);
            }
        }
        game_.reset();
        remote_.reset();
        session_.reset();
    }

    std::string log() const { return readFile(options_.log); }

    bool waitForScreen(const std::string& what, Millis limit, const std::function<bool(const Shot&)>& test, Shot* last = nullptr)
    {
        return expectShot(what, [&] { return remote_->capture(); }, limit, test, last);
    }

    void send(const std::string& commands) { ASSERT_TRUE(remote_->send(commands)) << commands << "; see " << remote_->log(); }
    void tap(Spot at)
    {
        const std::string place = std::to_string(at.x) + " " + std::to_string(at.y);
        send("touch-down " + place + " sleep 60 touch-up");
    }
    // A finger drawn along the points in steps of about 12 pixels, 10 ms apart, lifted at the last.
    void swipe(const std::vector<Spot>& points)
    {
        std::string line = "touch-down " + std::to_string(points[0].x) + " " + std::to_string(points[0].y);
        for (size_t i = 1; i < points.size(); ++i) {
            const Spot a = points[i - 1], b = points[i];
            const int steps = std::max(1, int(std::hypot(b.x - a.x, b.y - a.y) / 12));
            for (int s = 1; s <= steps; ++s) {
                line += " sleep 10 touch-move " + std::to_string(a.x + (b.x - a.x) * s / steps) + " " +
                        std::to_string(a.y + (b.y - a.y) * s / steps);
            }
        }
        send(line + " sleep 10 touch-up");
    }

    // Natively the game draws its pointer where the finger was: the check looks past it.
    bool gone(const Shot& shot, const Box& target, std::optional<Spot> pointer = std::nullopt) const
    {
        const Shot seen = !xwayland() && pointer ? scene::withoutDrawnPointer(shot, empty_, pointer->x, pointer->y) : shot;
        return scene::henGone(seen, empty_, target);
    }
    bool lettersSolid(const Shot& shot, const std::vector<int>& standing) const
    {
        for (int k : standing) {
            if (!scene::labelShown(shot, scene::label(bigHen(k)))) {
                return false;
            }
        }
        return true;
    }
    bool lettersSeeThrough(const Shot& shot, const std::vector<int>& standing) const
    {
        for (int k : standing) {
            if (scene::labelShown(shot, scene::label(bigHen(k)))) {
                return false;
            }
        }
        return true;
    }

    void tapStart()
    {
        tap(centre(scene::startButton));
        ASSERT_TRUE(waitForScreen("level 1's hens after a tap on Start", 8s,
                                  [&](const Shot& s) { return scene::henShown(s, empty_, bigHen(8)); }));
    }

    void countdownShot(const std::string& name)
    {
        Shot shot;
        ASSERT_TRUE(waitForScreen(name, 8s, scene::countdownShown, &shot));
        // Kept to be looked at, beside the other end-to-end tests' pictures.
        const auto folder = std::filesystem::path(E2E_SCREENSHOT_DIR) / "touch";
        std::error_code ignored;
        std::filesystem::create_directories(folder, ignored);
        EXPECT_TRUE(shot.savePng(folder / (path() + "-" + name + ".png")));
        ASSERT_TRUE(waitForScreen(name + " over", 15s, [](const Shot& s) { return !scene::countdownShown(s); }));
    }

    // Esc stops the round, Return answers the game-over box, and the game ends with 0.
    void endByKeys()
    {
        send(std::string("key ") + escape);
        ASSERT_TRUE(waitForScreen("the game-over box", 15s,
                                  [](const Shot& s) { return scene::messageBox(s, scene::BoxKind::gameOver).has_value(); }));
        send("key 0xff0d");
        const auto code = game_->waitExit(15s);
        ASSERT_TRUE(code) << "the game did not end by its own keys";
        EXPECT_EQ(*code, 0);
    }

    std::optional<MutterSession> session_;
    std::optional<MutterRemote> remote_;
    SpawnOptions options_;
    std::optional<Process> game_;
    Shot empty_;
};

TEST_P(MutterTouchTest, LevelsOneAndTwoByTapsAndSwipesThenTheGameOverBoxTappedAway)
{
    tapStart();
    if (HasFatalFailure()) {
        return;
    }
    // Level 1: four hens tapped, and two swipes over two hens each with bare ground between.
    for (int k : {1, 3, 4, 8}) {
        tap(centre(bigHen(k)));
        ASSERT_TRUE(waitForScreen("level 1 hen " + std::to_string(k) + " caught by a tap", 5s,
                                  [&](const Shot& s) { return gone(s, bigHen(k), centre(bigHen(k))); }));
    }
    // Hens 5 and 2 stand in one row, and so do the tops of hens 6 and 7.
    swipe({{400, 672}, {1000, 672}});
    ASSERT_TRUE(waitForScreen("level 1 hens 5 and 2 caught by one swipe", 5s, [&](const Shot& s) {
        return gone(s, bigHen(5)) && gone(s, bigHen(2), Spot{1000, 672});
    }));
    swipe({{460, 180}, {1010, 180}});
    countdownShot("level2-countdown");
    if (HasFatalFailure()) {
        return;
    }

    // Level 2: swipes alone, the small hens one at a time and two pairs.
    ASSERT_TRUE(waitForScreen("level 2's hens", 8s, [&](const Shot& s) { return scene::henShown(s, empty_, hen(8)); }));
    for (int k : {1, 3, 4, 8}) {
        const Box h = hen(k);
        swipe({{std::max(2, h.x - 30), h.centreY()}, {h.x + h.width + 30, h.centreY()}});
        ASSERT_TRUE(waitForScreen("level 2 hen " + std::to_string(k) + " caught by a swipe", 5s,
                                  [&](const Shot& s) { return gone(s, h, Spot{h.x + h.width + 30, h.centreY()}); }));
    }
    swipe({{400, 662}, {1000, 662}});
    ASSERT_TRUE(waitForScreen("level 2 hens 5 and 2 caught by one swipe", 5s,
                              [&](const Shot& s) { return gone(s, hen(5)) && gone(s, hen(2), Spot{1000, 662}); }));
    swipe({{460, 146}, {1000, 193}});
    countdownShot("level3-countdown");
    if (HasFatalFailure()) {
        return;
    }

    // The end: Esc stops the round, and a tap on the box's OK answers it.
    send(std::string("key ") + escape);
    Shot boxShown;
    ASSERT_TRUE(waitForScreen("the game-over box", 15s,
                              [](const Shot& s) { return scene::messageBox(s, scene::BoxKind::gameOver).has_value(); }, &boxShown));
    tap(centre(scene::okButton(*scene::messageBox(boxShown, scene::BoxKind::gameOver))));
    const auto code = game_->waitExit(15s);
    ASSERT_TRUE(code) << "a tap on OK did not end the game";
    EXPECT_EQ(*code, 0);
}

TEST_P(MutterTouchTest, ATapOnBareGroundFlipsTheLettersOnceAndATapThatCatchesAHenFlipsNothing)
{
    tapStart();
    if (HasFatalFailure()) {
        return;
    }
    const std::vector<int> standing{2, 3, 4, 5, 6, 7, 8};
    tap(centre(bigHen(1)));
    ASSERT_TRUE(waitForScreen("hen 1 caught by a tap", 5s, [&](const Shot& s) { return gone(s, bigHen(1), centre(bigHen(1))); }));
    sleepFor(500ms);
    EXPECT_TRUE(lettersSolid(remote_->capture(), standing)) << "the tap that caught a hen flipped the letters";

    const Box bare = scene::barePoint(screenWidth, screenHeight);
    tap(centre(bare));
    EXPECT_TRUE(waitForScreen("the letters see-through after a tap on bare ground", 3s,
                              [&](const Shot& s) { return lettersSeeThrough(s, standing); }));
    sleepFor(500ms);
    EXPECT_TRUE(lettersSeeThrough(remote_->capture(), standing)) << "the letters flipped back";
    tap(centre(bare));
    EXPECT_TRUE(waitForScreen("the letters solid again after a second tap", 3s, [&](const Shot& s) { return lettersSolid(s, standing); }));

    endByKeys();
}

// The mouse after a touch: its move goes on from where the finger lifted, with no jump; natively
// the desktop's pointer is locked again by the mouse's first move. mutter 43 drops the first
// click after a touch unless the mouse moves first, for every program: the click comes after the move.
using MutterTouchThenMouseTest = MutterTouchTest;

TEST_P(MutterTouchThenMouseTest, AfterATouchTheMouseGoesOnFromTheFingerAndItsClickCounts)
{
    tapStart();
    if (HasFatalFailure()) {
        return;
    }
    const std::vector<int> all{1, 2, 3, 4, 5, 6, 7, 8};
    // Twice: first with the mouse not moved since the game began, then with the mouse moved (and
    // natively the desktop's pointer locked) before the touch. Each lift is far from where the
    // mouse last was, and each tap on bare ground flips the letters.
    const Box bare = scene::barePoint(screenWidth, screenHeight);
    for (const Spot lift : {Spot{screenWidth - 120, bare.y}, Spot{700, bare.y + 20}}) {
        const bool second = lift.x != screenWidth - 120;
        SCOPED_TRACE(second ? "the mouse moved before the touch" : "the mouse not moved before the touch");
        const size_t before = log().size();
        tap(lift);
        ASSERT_TRUE(waitForScreen("the letters flipped by a tap on bare ground", 3s, [&](const Shot& s) {
            return second ? lettersSolid(s, all) : lettersSeeThrough(s, all);
        }));
        EXPECT_TRUE(xwayland() || logged(log().substr(before), "wl_touch", "up")) << "the game saw no touch";
        // The mouse moves 40 pixels to the left in small steps.
        send("move -10 0 sleep 30 move -10 0 sleep 30 move -10 0 sleep 30 move -10 0 sleep 200");
        const Spot wanted{lift.x - 40, lift.y};
        if (xwayland()) {
            const std::string where = session_->xOutput({"xdotool", "getmouselocation"});
            const int x = std::atoi(where.c_str() + where.find("x:") + 2);
            const int y = std::atoi(where.c_str() + where.find("y:") + 2);
            EXPECT_TRUE(std::abs(x - wanted.x) <= 12 && std::abs(y - wanted.y) <= 4)
                << "the pointer jumped: at " << x << "," << y << ", not near " << wanted.x << "," << wanted.y;
        } else {
            // The first move after a touch may be left out (SDL reports it from a stale place).
            EXPECT_TRUE(waitForScreen("the game's pointer a little left of the lift", 3s, [&](const Shot& s) {
                for (int x = wanted.x - 2; x <= wanted.x + 12; ++x) {
                    if (scene::drawnPointerAt(s, x, wanted.y)) {
                        return true;
                    }
                }
                return false;
            }));
        }
        if (!xwayland() && second) {
            // mutter takes the pointer's focus, and with it the lock, from the window at a touch
            // and gives both back at the mouse's next move: the lock must be there before that
            // move moves anything, and no move may reach the game unlocked.
            const std::string since = log().substr(before);
            const size_t locked = lastLogged(since, "zwp_locked_pointer_v1", "locked");
            const size_t unlocked = lastLogged(since, "zwp_locked_pointer_v1", "unlocked");
            const size_t moved = since.find("zwp_relative_pointer_v1@", unlocked == std::string::npos ? 0 : unlocked);
            EXPECT_TRUE(unlocked != std::string::npos) << "the touch let the lock go: mutter behaves otherwise now";
            EXPECT_TRUE(locked != std::string::npos && locked > unlocked && moved != std::string::npos && locked < moved)
                << "the desktop's pointer was not locked again at the mouse's first move after the touch";
            EXPECT_FALSE(logged(since, "wl_pointer", "motion")) << "a move reached the game with the desktop's pointer unlocked";
        }
    }
    send("click");
    EXPECT_TRUE(waitForScreen("the letters see-through again after the mouse's click", 3s,
                              [&](const Shot& s) { return lettersSeeThrough(s, all); }));

    endByKeys();
}

const auto pathName = [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Xwayland" : "Native"; };
INSTANTIATE_TEST_SUITE_P(Mutter, MutterTouchTest, ::testing::Values(true, false), pathName);
INSTANTIATE_TEST_SUITE_P(Mutter, MutterTouchThenMouseTest, ::testing::Values(true, false), pathName);

} // namespace
} // namespace e2e
