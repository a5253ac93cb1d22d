// SPDX-License-Identifier: GPL-3.0-or-later
// The real game on GNOME's compositor (mutter, headless, without GNOME's shell), natively and
// through Xwayland: full screen from the start; when another window takes the focus the game
// comes back in front through Xwayland, and natively asks to be activated without minimising;
// SIGTERM ends it with 0.
#include <gtest/gtest.h>

#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

#include "mutter_session.h"
#include "process.h"
#include "protocol_log.h"
#include "scene.h"

namespace e2e {
namespace {

constexpr int screenWidth = 1024, screenHeight = 768;

// A headless mutter of its own for each test, and where the game's output goes.
class MutterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const auto why = MutterSession::unavailable()) {
            GTEST_SKIP() << *why;
        }
        session.emplace(screenWidth, screenHeight);
        ASSERT_TRUE(session->ready()) << "mutter did not start; see " << session->folder() / "mutter.log";
        options.log = (session->folder() / "hennix.log").string();
    }

    std::optional<MutterSession> session;
    SpawnOptions options;
};

TEST_F(MutterTest, NativeFullScreenAsksToBeActivatedWhenAnotherWindowTakesTheFocus)
{
    MutterSession& mutter = *session;
    // The protocol log is what can be seen of a native window here.
    Process game(mutter.client({"SDL_VIDEODRIVER=wayland", "WAYLAND_DEBUG=client", HENNIX_PROGRAM}, false), options);
    const auto log = [&] { return readFile(options.log); };
    const std::string size = std::to_string(screenWidth) + ", " + std::to_string(screenHeight);
    ASSERT_TRUE(waitFor(20s, [&] {
        const std::string text = log();
        return contains(text, "set_fullscreen(") && contains(text, ".configure(" + size + ", array[") &&
               contains(text, size + ", " + std::to_string(screenWidth * 4) + ", 1)") &&
               contains(text, ".attach(wl_buffer@");
    })) << "no full-screen frame shown; see " << options.log;
    // Active, the game asks to keep the desktop's shortcuts (plain mutter allows that without asking).
    ASSERT_TRUE(waitFor(10s, [&] { return contains(log(), "inhibit_shortcuts("); })) << "the game never became active";
    sleepFor(4s);  // the start screen has taken the desktop

    const size_t before = log().size();
    {
        Process other(mutter.client({"weston-flower"}, false));
        EXPECT_TRUE(waitFor(5s, [&] {
            const std::string since = log().substr(before);
            return contains(since, "zwp_keyboard_shortcuts_inhibitor_v1@") && contains(since, ".activate(");
        })) << "the game did not give the shortcuts back or did not ask to be activated";
        sleepFor(1s);
        EXPECT_TRUE(game.running()) << "the game ended";
    }
    // The other window gone, mutter gives the game the focus again.
    EXPECT_TRUE(waitFor(5s, [&] { return contains(log().substr(before), "inhibit_shortcuts("); }))
        << "the game did not become active again";
    EXPECT_FALSE(contains(log(), "set_minimized")) << "minimised, which xdg-shell cannot undo";

    game.signal(SIGTERM);
    const auto code = game.waitExit(15s);
    ASSERT_TRUE(code) << "the game did not end on SIGTERM";
    EXPECT_EQ(*code, 0);
}

// With a keyboard and a mouse plugged in (mutter's remote-desktop devices, there before the game
// starts as on a real desktop), the lock holds natively: the game asks to keep the shortcuts, the
// desktop's pointer is locked and the game reads its motion; SIGTERM gives both back.
TEST_F(MutterTest, NativeLockTakesTheShortcutsAndThePointerThenGivesThemBack)
{
#ifndef MUTTER_INPUT_PROGRAM
    GTEST_SKIP() << "the input tool was left out: GIO (libglib2.0-dev) was missing at configure time";
#else
    MutterSession& mutter = *session;
    const auto inputLog = (mutter.folder() / "input.log").string();
    // A key and a move plug the keyboard and the pointer in; sleeping keeps them there.
    const auto devices = mutter.startInput({"key", "0xffe1", "move", "1", "1", "sleep", "120000"}, inputLog);
    sleepFor(500ms);
    ASSERT_TRUE(devices->running()) << "no remote-desktop session; see " << inputLog;

    Process game(mutter.client({"SDL_VIDEODRIVER=wayland", "WAYLAND_DEBUG=client", HENNIX_PROGRAM}, false), options);
    const auto log = [&] { return readFile(options.log); };
    // Plain mutter 43 answers the request for its user ("allowing" in its log) but never reports
    // the inhibitor active; GNOME Shell asks the user first.
    EXPECT_TRUE(waitFor(20s, [&] {
        return logged(log(), "wl_keyboard", "enter") && logged(log(), "zwp_keyboard_shortcuts_inhibit_manager_v1", "inhibit_shortcuts");
    })) << "the game never asked to keep the shortcuts; see " << options.log;
    // The start screen takes the desktop after a few seconds.
    ASSERT_TRUE(waitFor(15s, [&] { return logged(log(), "zwp_locked_pointer_v1", "locked"); }))
        << "the desktop's pointer was never locked; see " << options.log;
    const size_t before = log().size();
    const auto moves = mutter.startInput({"move", "40", "0", "sleep", "200", "move", "0", "30", "sleep", "500"},
                                         (mutter.folder() / "moves.log").string());
    EXPECT_TRUE(waitFor(5s, [&] { return logged(log().substr(before), "zwp_relative_pointer_v1", "relative_motion"); }))
        << "the game read no motion of the locked pointer";
    EXPECT_TRUE(game.running()) << "the game ended";

    game.signal(SIGTERM);
    const auto code = game.waitExit(15s);
    ASSERT_TRUE(code) << "the game did not end on SIGTERM";
    EXPECT_EQ(*code, 0);
    EXPECT_TRUE(logged(log().substr(before), "zwp_locked_pointer_v1", "destroy")) << "the pointer was not given back";
    EXPECT_TRUE(logged(log().substr(before), "zwp_keyboard_shortcuts_inhibitor_v1", "destroy")) << "the shortcuts were not given back";
#endif
}

// xwininfo's and xprop's view of one window.
struct XWindow {
    std::string geometry;
    std::string state;
};

TEST_F(MutterTest, XwaylandFullScreenComesBackInFrontOfAnotherWindow)
{
    MutterSession& mutter = *session;
    Process game(mutter.client({"SDL_VIDEODRIVER=x11", HENNIX_PROGRAM}, true), options);

    unsigned long window = 0;
    ASSERT_TRUE(waitFor(20s, [&] {
        window = std::strtoul(mutter.xOutput({"xdotool", "search", "--pid", std::to_string(game.pid())}).c_str(), nullptr, 10);
        return window != 0;
    })) << "the game's window never showed";
    char hex[32];
    std::snprintf(hex, sizeof hex, "0x%lx", window);
    const auto look = [&] {
        return XWindow{mutter.xOutput({"xwininfo", "-id", hex}), mutter.xOutput({"xprop", "-id", hex, "_NET_WM_STATE"})};
    };
    const auto fullScreen = [&](const XWindow& w) {
        return contains(w.geometry, "Absolute upper-left X:  0\n") && contains(w.geometry, "Absolute upper-left Y:  0\n") &&
               contains(w.geometry, "Width: " + std::to_string(screenWidth) + "\n") &&
               contains(w.geometry, "Height: " + std::to_string(screenHeight) + "\n") &&
               contains(w.state, "_NET_WM_STATE_FULLSCREEN") && !contains(w.state, "_NET_WM_STATE_HIDDEN");
    };
    const auto inFront = [&] { return mutter.xInFront(window); };
    EXPECT_TRUE(waitFor(20s, [&] { return fullScreen(look()) && inFront(); }))
        << "not full screen in front: " << look().geometry << look().state;
    EXPECT_TRUE(waitFor(10s, [&] { return scene::statusCornerShown(mutter.captureWindow(window)); }))
        << "the game's picture is not there";
    sleepFor(4s);  // the start screen has taken the desktop

    {
        // mutter gives a new window the focus; the game minimises and restores itself to come back.
        Process other(mutter.client({"xev", "-geometry", "300x200+10+10"}, true));
        ASSERT_TRUE(waitFor(5s, [&] {
            return !mutter.xOutput({"xdotool", "search", "--name", "^Event Tester$"}).empty();
        })) << "the other window never showed";
        EXPECT_TRUE(waitFor(5s, [&] { return fullScreen(look()) && inFront(); }))
            << "the game did not come back in front: " << look().state
            << mutter.xOutput({"xprop", "-root", "_NET_ACTIVE_WINDOW", "_NET_CLIENT_LIST_STACKING"});
        EXPECT_TRUE(scene::statusCornerShown(mutter.captureWindow(window)));
        EXPECT_TRUE(game.running()) << "the game ended";
    }

    game.signal(SIGTERM);
    const auto code = game.waitExit(15s);
    ASSERT_TRUE(code) << "the game did not end on SIGTERM";
    EXPECT_EQ(*code, 0);
}

} // namespace
} // namespace e2e
