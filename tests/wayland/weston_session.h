// SPDX-License-Identifier: GPL-3.0-or-later
// A private weston desktop for one test: the headless backend with the pixman renderer, its
// desktop shell with the panel at the top, Xwayland for X clients. Weston 10 offers no seat when
// headless, so nothing can be typed or clicked there; what can be seen is the screen.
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

class WestonSession {
public:
    // The panel's height in weston 10's desktop shell.
    static constexpr int panelHeight = 32;

    // Why no session can be had here, or nothing when one can.
    static std::optional<std::string> unavailable();

    WestonSession(int width, int height);
    ~WestonSession();
    WestonSession(const WestonSession&) = delete;
    WestonSession& operator=(const WestonSession&) = delete;

    bool ready() const { return ready_; }
    const std::filesystem::path& folder() const { return folders_.folder; }
    // The command line that runs `argv` as an X client of the session's Xwayland.
    std::vector<std::string> xClient(const std::vector<std::string>& argv) const;
    // The whole output, as weston's screenshooter sees it.
    Shot capture();

private:
    SessionFolders folders_;
    std::string xDisplay_;
    std::unique_ptr<Process> weston_;
    bool ready_ = false;
};

} // namespace e2e
