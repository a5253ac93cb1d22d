// SPDX-License-Identifier: GPL-3.0-or-later
// The shortcuts a child hits, on GNOME's compositor (mutter, headless, without GNOME's shell),
// through Xwayland and natively, typed on the keyboard of mutter's remote-desktop session with
// another window open behind the game: Alt+F4 leaves the game running and in front; two quick
// Alt+Tab, and Super+H twice, leave it in front with the keyboard; natively, after Super+Escape
// gives the desktop its shortcuts back, Alt+F4 still does not close it. Then Esc, Esc and Return
// end it with 0.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "mutter_session.h"
#include "process.h"
#include "protocol_log.h"
#include "scene.h"

namespace e2e {
namespace {

constexpr int screenWidth = 1024, screenHeight = 768;

// X keysyms.
constexpr const char* alt = "0xffe9";
constexpr const char* super = "0xffeb";
constexpr const char* f4 = "0xffc1";
constexpr const char* tab = "0xff09";
constexpr const char* letterH = "0x68";
constexpr const char* escape = "0xff1b";
constexpr const char* returnKey = "0xff0d";

// Natively: the game's surface has the keyboard (its last keyboard event is an enter).
bool nativeKeyboardOurs(const std::string& log)
{
    const size_t enter = lastLogged(log, "wl_keyboard", "enter");
    const size_t leave = lastLogged(log, "wl_keyboard", "leave");
    return enter != std::string::npos && (leave == std::string::npos || leave < enter);
}

// A chord: the modifier held while the key is pressed and released.
std::vector<std::string> chord(const char* modifier, const char* key)
{
    return {"press", modifier, "key", key, "release", modifier};
}

std::vector<std::string> twice(const std::vector<std::string>& keys, const char* apartMs)
{
    std::vector<std::string> both = keys;
    both.push_back("sleep");
    both.push_back(apartMs);
    both.insert(both.end(), keys.begin(), keys.end());
    return both;
}

// One shortcut a child may hit, typed with the game on the start screen.
struct Shortcut {
    const char* name;
    std::vector<std::string> keys;
    bool closeRequest;  // what mutter makes of it is a close request
};

const Shortcut altF4{"AltF4", chord(alt, f4), false};
const Shortcut twoAltTabs{"TwoAltTabs200msApart", twice(chord(alt, tab), "200"), false};
const Shortcut superHTwice{"SuperHTwice", twice(chord(super, letterH), "200"), false};
// Natively Super+Escape gives the desktop its shortcuts back, and Alt+F4 is then its close request.
const Shortcut superEscapeThenAltF4{"SuperEscapeThenAltF4",
                                    {"press", super, "key", escape, "release", super, "sleep", "300", "press", alt, "key", f4,
                                     "release", alt},
                                    true};

struct Case {
    bool xwayland;
    Shortcut shortcut;
};

void PrintTo(const Case& c, std::ostream* out) { *out << (c.xwayland ? "Xwayland " : "native ") << c.shortcut.name; }

class MutterKeysTest : public ::testing::TestWithParam<Case> {
protected:
    bool xwayland() const { return GetParam().xwayland; }

    void SetUp() override
    {
#ifndef MUTTER_INPUT_PROGRAM
        GTEST_SKIP() << "the input tool was left out: GIO (libglib2.0-dev) was missing at configure time";
#endif
        if (const auto why = MutterSession::unavailable()) {
            GTEST_SKIP() << *why;
        }
        session_.emplace(screenWidth, screenHeight);
        ASSERT_TRUE(session_->ready()) << "mutter did not start; see " << session_->folder() / "mutter.log";
        options_.log = (session_->folder() / "hennix.log").string();
    }

    std::string log() const { return readFile(options_.log); }

    std::optional<MutterSession> session_;
    SpawnOptions options_;
};

TEST_P(MutterKeysTest, LeavesTheGameInFrontWithTheKeyboardAndItsOwnEndStillEndsIt)
{
    MutterSession& mutter = *session_;
    // The keyboard and the pointer, plugged in before the game starts as on a real desktop.
    const auto inputLog = (mutter.folder() / "input.log").string();
    const auto devices = mutter.startInput({"key", "0xffe1", "move", "1", "1", "sleep", "300000"}, inputLog);
    sleepFor(500ms);
    ASSERT_TRUE(devices->running()) << "no remote-desktop session; see " << inputLog;

    // The window a switch goes to, as a terminal behind the game.
    Process other(xwayland() ? mutter.client({"xev", "-geometry", "300x200+10+10"}, true) : mutter.client({"weston-flower"}, false));
    sleepFor(1s);
    Process game(xwayland() ? mutter.client({"SDL_VIDEODRIVER=x11", HENNIX_PROGRAM}, true)
                            : mutter.client({"SDL_VIDEODRIVER=wayland", "WAYLAND_DEBUG=client", HENNIX_PROGRAM}, false),
                 options_);

    unsigned long window = 0;
    std::function<bool()> inFront;
    if (xwayland()) {
        ASSERT_TRUE(waitFor(20s, [&] {
            window = std::strtoul(mutter.xOutput({"xdotool", "search", "--pid", std::to_string(game.pid())}).c_str(), nullptr, 10);
            return window != 0;
        })) << "the game's window never showed";
        inFront = [&] { return mutter.xInFront(window); };
    } else {
        ASSERT_TRUE(waitFor(20s, [&] { return contains(log(), ".attach(wl_buffer@"); })) << "no frame shown; see " << options_.log;
        inFront = [&] { return nativeKeyboardOurs(log()); };
    }
    ASSERT_TRUE(waitFor(20s, inFront)) << "the game never came in front";
    sleepFor(4s);  // the start screen has taken the desktop
    ASSERT_TRUE(inFront());

    const Shortcut& shortcut = GetParam().shortcut;
    const size_t before = log().size();
    ASSERT_TRUE(mutter.input(shortcut.keys)) << "the keys were not typed";
    sleepFor(2s);
    if (shortcut.closeRequest) {
        EXPECT_TRUE(contains(log().substr(before), ".close()")) << "mutter sent no close request";
    }
    ASSERT_TRUE(game.running()) << "the game ended";
    EXPECT_TRUE(waitFor(3s, inFront)) << "another window stayed in front, or has the keyboard";
    if (xwayland()) {
        EXPECT_TRUE(scene::statusCornerShown(mutter.captureWindow(window))) << "the game's picture is not there";
    }

    // The game's own end: Esc starts the round, Esc stops it, Return answers the game-over box.
    ASSERT_TRUE(mutter.input({"key", escape, "sleep", "1500", "key", escape}));
    if (xwayland()) {
        EXPECT_TRUE(waitFor(10s, [&] { return scene::messageBox(mutter.captureWindow(window), scene::BoxKind::gameOver).has_value(); }))
            << "no game-over box";
    } else {
        sleepFor(4s);
    }
    ASSERT_TRUE(mutter.input({"key", returnKey}));
    const auto code = game.waitExit(15s);
    ASSERT_TRUE(code) << "the game did not end by its own keys";
    EXPECT_EQ(*code, 0);
    if (xwayland()) {
        EXPECT_FALSE(contains(readFile(mutter.folder() / "mutter.log"), "timestamp of 0"))
            << "the game asked to be activated without a time";
    }
}

INSTANTIATE_TEST_SUITE_P(Mutter, MutterKeysTest,
                         ::testing::Values(Case{true, altF4}, Case{true, twoAltTabs}, Case{true, superHTwice}, Case{false, altF4},
                                           Case{false, twoAltTabs}, Case{false, superHTwice}, Case{false, superEscapeThenAltF4}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.xwayland ? "Xwayland" : "Native") + info.param.shortcut.name;
                         });

} // namespace
} // namespace e2e
