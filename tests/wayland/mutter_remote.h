// SPDX-License-Identifier: GPL-3.0-or-later
// A keyboard, a mouse and a touch screen on a mutter desktop that stay plugged in for a whole
// test, and the monitor's picture: tests/wayland/mutter_input with a screen cast, fed a line of
// commands at a time. mutter adds its virtual touch screen at the first touch and takes every
// device away when the remote-desktop session ends, so one session serves the whole test.
#pragma once

#include <memory>
#include <string>

#include "mutter_session.h"
#include "process.h"
#include "shot.h"

namespace e2e {

class MutterRemote {
public:
    // Why nothing can be touched or cast here, or nothing when it can.
    static std::optional<std::string> unavailable();

    // The session must have been made with its screen cast.
    MutterRemote(MutterSession& session, int width, int height);
    ~MutterRemote();
    MutterRemote(const MutterRemote&) = delete;
    MutterRemote& operator=(const MutterRemote&) = delete;

    // The stream is there: touches and pictures can be had.
    bool ready() const { return node_ != 0; }
    // Runs one line of mutter_input's commands ("touch-down 10 20 sleep 50 touch-up"); whether
    // it was done.
    bool send(const std::string& commands);
    // The monitor as the screen cast shows it, without the desktop's pointer; empty on failure.
    Shot capture();
    const std::string& log() const { return log_; }

private:
    MutterSession& session_;
    int width_, height_;
    std::string log_;
    int commands_ = -1;  // our end of mutter_input's standard input
    std::unique_ptr<Process> input_;
    unsigned node_ = 0;
    size_t answered_ = 0;  // "done" lines read so far
};

} // namespace e2e
