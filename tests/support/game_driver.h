// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the real game on the headless backend in virtual time, as a player would play it.
//
//   GameDriver game;                 // program started, FormCreate has run
//   game.runFor(3000);               // the start-up phase ends
//   game.click(*game.form().StartExitButton);
//   game.keyDown(vk::Escape);
//   EXPECT_EQ(game.exitCode(), 0);
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/game_form.h"
#include "app/program.h"
#include "platform/headless/headless_platform.h"
#include "toolkit/application.h"

namespace vk = platform::vk;

struct GameOptions {
    platform::Size screen{1024, 768};
    // The program's file; its folder is where the game looks for media, and the default set is
    // looked for in ../share/games/hennix from there. Empty: folders without media.
    std::string programPath;
    // What the user chose; its userFolder is the first place media are looked for. The real home
    // folder is never read: empty means no user folder.
    LaunchOptions launch = {};
    // What start-up reads ahead (main's StartupPreload::forGame, or one made for the test);
    // unset: nothing.
    std::function<StartupPreload()> preload = {};
    uint32_t startTicks = 0;
    double desktopScale = 1;  // what the desktop asks for
};

class GameDriver {
public:
    explicit GameDriver(GameOptions options = {});
    ~GameDriver();

    // Lets the game run for ms of virtual time (or until it ends).
    void runFor(uint32_t ms);

    // Input, delivered when the game next processes messages. Positions are the game's logical
    // pixels; the pointer lands on the first device pixel of the one given.
    void moveTo(int x, int y);
    void moveOnto(const toolkit::Element& element);  // to the element's centre
    void click(platform::MouseButton button = platform::MouseButton::Left);
    void click(const toolkit::Element& element, platform::MouseButton button = platform::MouseButton::Left);
    // A finger on the touch screen; the first one down is finger 1.
    void fingerDown(int x, int y, int64_t finger = 1);
    void fingerMove(int x, int y, int64_t finger = 1);
    void fingerUp(int x, int y, int64_t finger = 1);
    void tap(int x, int y) { fingerDown(x, y); fingerUp(x, y); }
    void keyDown(uint16_t key);
    void closeWindow();  // the desktop asks to close the window
    void askToEnd();     // a signal, or the end of the session
    void deactivate();

    // The open message box, if any, and answering it.
    const toolkit::MessageDialog* box() const;
    void answerBox();  // presses Return

    bool finished() const { return platform_.finished(); }
    std::optional<int> exitCode() const { return platform_.exitCode(); }

    // Valid while the game runs (not after it ended).
    TGameForm& form() const { return program_->form(); }
    GameState& state() const { return program_->form().state; }
    toolkit::Application& application() const { return program_->application(); }
    platform::headless::HeadlessPlatform& desktop() { return platform_; }
    // The frame's pixel at a device position.
    uint32_t pixel(int x, int y) const { return platform_.pixel(x, y) & 0xFFFFFFu; }
    // The desktop record, filtered to lines starting with the prefix.
    std::vector<std::string> log(const std::string& prefix = "") const;
    uint64_t now() const { return platform_.now(); }

private:
    platform::Point toDevice(int x, int y) const;

    platform::headless::HeadlessPlatform platform_;
    Program* program_ = nullptr;
};
