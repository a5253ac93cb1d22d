// SPDX-License-Identifier: GPL-3.0-or-later
// A private sway desktop for one test: the headless backend on one output, a bar at the top as
// a desktop has one, Xwayland for X clients. sway refuses to run as root; started by root, the
// session and its clients run as the test user the project's scripts create.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "process.h"
#include "session_common.h"
#include "shot.h"

namespace e2e {

class SwaySession {
public:
    static constexpr const char* testUser = "hennix-test";

    // Why no session can be had here, or nothing when one can.
    static std::optional<std::string> unavailable();

    // `extraConfig`: lines added to the session's sway configuration.
    SwaySession(int width, int height, const std::string& extraConfig = {});
    ~SwaySession();
    SwaySession(const SwaySession&) = delete;
    SwaySession& operator=(const SwaySession&) = delete;

    bool ready() const { return ready_; }
    // How sway ended, when it has.
    std::optional<int> ended() { return sway_->running() ? std::nullopt : sway_->waitExit(0ms); }
    const std::filesystem::path& folder() const { return folders_.folder; }
    // The command line that runs `argv` as a client of the session: natively, or through Xwayland.
    std::vector<std::string> client(const std::vector<std::string>& argv, bool xwayland) const;

    Shot capture();
    // The desktop's view of its windows (swaymsg -t get_tree), as JSON text.
    std::string tree();
    // Runs one swaymsg command in the session; its exit code.
    int command(const std::string& text);
    // Runs tests/wayland/wl_input with these commands; its exit code.
    int input(const std::vector<std::string>& commands);
    // Starts it and returns at once: `sleep` keeps its keyboard on the seat meanwhile.
    std::unique_ptr<Process> startInput(const std::vector<std::string>& commands);
    // Runs xdotool on the session's X display; its exit code.
    int xdotool(const std::vector<std::string>& arguments);

private:
    std::vector<std::string> asUser(std::vector<std::string> argv) const;

    SessionFolders folders_;
    std::string xDisplay_;
    std::unique_ptr<Process> sway_;
    bool ready_ = false;
};

} // namespace e2e
