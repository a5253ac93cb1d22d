// SPDX-License-Identifier: GPL-3.0-or-later
// A private mutter desktop for one test, GNOME's compositor without its shell: the headless
// backend with one virtual monitor, Xwayland for X clients, a session bus of its own (mutter
// needs one). The headless seat has neither keyboard nor pointer: tests/wayland/mutter_input
// plugs virtual ones in. What a test sees is the protocol, the X windows and their pictures, and
// with a screen cast the monitor's picture.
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

class MutterSession {
public:
    static constexpr const char* socketName = "wayland-mutter";

    // Why no session can be had here, or nothing when one can.
    static std::optional<std::string> unavailable();

    // With screenCast, PipeWire and its session manager run in the session too: mutter's screen
    // casts need them, and its remote-desktop touches need a screen cast.
    MutterSession(int width, int height, bool screenCast = false);
    ~MutterSession();
    MutterSession(const MutterSession&) = delete;
    MutterSession& operator=(const MutterSession&) = delete;

    bool ready() const { return ready_; }
    const std::filesystem::path& folder() const { return folders_.folder; }
    // The command line that runs `argv` as a client of the session: natively, or through Xwayland.
    std::vector<std::string> client(const std::vector<std::string>& argv, bool xwayland) const;
    // Runs an X client of the session to its end; what it printed, empty when it failed.
    std::string xOutput(const std::vector<std::string>& argv);
    // The picture of one X window.
    Shot captureWindow(unsigned long window);
    // Starts tests/wayland/mutter_input with these commands and returns at once; its keyboard and
    // pointer stay plugged in while it runs (`sleep`).
    std::unique_ptr<Process> startInput(const std::vector<std::string>& commands, const std::string& log);
    // Runs tests/wayland/mutter_input with these commands to its end; whether it did them all.
    bool input(const std::vector<std::string>& commands);
    // Whether the X window is the active one and the top of the window order.
    bool xInFront(unsigned long window);

private:
    void startPipeWire(const std::string& busAddress);

    SessionFolders folders_;
    std::string xDisplay_;
    std::string xAuthority_;
    std::unique_ptr<Process> bus_;
    std::unique_ptr<Process> pipewire_;
    std::unique_ptr<Process> wireplumber_;
    std::unique_ptr<Process> mutter_;
    bool ready_ = false;
};

} // namespace e2e
