// SPDX-License-Identifier: GPL-3.0-or-later
// The test fixture: a private X server, the real game in it with its sound going to a file, the
// player's hands (xdotool), and waits that poll screenshots.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "process.h"
#include "scene.h"
#include "x_server.h"

namespace e2e {

class GameTest : public ::testing::Test {
protected:
    void TearDown() override;

    // Starts the server (and openbox) and the game in it, with `env` ("NAME=value") added to its
    // environment.
    void startGame(int width, int height, bool windowManager, const std::vector<std::string>& env = {});
    void startGame(const ServerSetup& setup, const std::vector<std::string>& env = {});
    XServer& x() { return *x_; }
    Process& game() { return *game_; }

    void key(const std::string& keysym);
    void moveTo(int x, int y);
    void moveTo(const Box& box) { moveTo(box.centreX(), box.centreY()); }
    void click(int x, int y);

    // Takes screenshots until `test` holds, at most for `limit`. When it never does, the last one is
    // kept under /tmp/hennix-e2e-failures for inspection and the test is marked as failed.
    bool waitForScreen(const std::string& what, Millis limit, const std::function<bool(const Shot&)>& test, Shot* last = nullptr);
    // Keeps a screenshot for the documentation, in the build folder.
    void keepForDocs(const Shot& shot, const std::string& name);
    void keepForInspection(const Shot& shot, const std::string& what);
    void keepLogs();
    static std::string testFileName(const std::string& what);

    // The loudest sample the game has played so far, from byte `from` of its sound file on.
    int loudestSound(long from = 0);
    long soundFileSize();

private:
    std::unique_ptr<XServer> x_;
    std::unique_ptr<Process> game_;
    std::string audioFile_;
};

} // namespace e2e
