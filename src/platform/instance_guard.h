// SPDX-License-Identifier: GPL-3.0-or-later
// One game per desktop. The first start on a display holds a lock in the user's runtime folder (or,
// without one, an abstract socket named by user and display) for as long as its process lives, and
// listens on a socket beside it; a later start hands its activation token over and ends. The lock
// dies with the process that held it, however it ended, so a game that crashed never blocks the next.
#pragma once

#include <functional>
#include <string>
#include <thread>

namespace platform {

// Which desktop a start belongs to: the Wayland display where the session has one (the game through
// Xwayland and the native one share it), else the X display without its screen number. Empty: none.
std::string desktopKey(const char* waylandDisplay, const char* xDisplay);

class InstanceGuard {
public:
    enum class Outcome {
        First,       // this process is the game on its desktop
        HandedOver,  // another game runs there and was told to come to the front
        Unguarded,   // no guard could be set up (no key, no socket): the game runs anyway
    };

    // Claims `key` for this process; when another process holds it, hands `token` over to it.
    // `runtimeFolder` empty: the abstract socket.
    InstanceGuard(const std::string& key, const std::string& runtimeFolder, const std::string& token);
    ~InstanceGuard();
    InstanceGuard(const InstanceGuard&) = delete;
    InstanceGuard& operator=(const InstanceGuard&) = delete;

    Outcome outcome() const { return outcome_; }

    // For the first game: calls `handOver` on a thread of the guard's own with the activation token
    // (possibly empty) of each later start.
    void listen(std::function<void(const std::string& token)> handOver);
    // Ends the listening, if any, and waits for its thread.
    void stopListening();

private:
    bool claim(const std::string& key, const std::string& runtimeFolder);
    bool bindSocket();
    bool handOver(const std::string& token);
    void serve(const std::function<void(const std::string&)>& handOver);

    Outcome outcome_ = Outcome::Unguarded;
    std::string socketAddress_;  // a path, or the abstract name with its leading '\0'
    int lock_ = -1;
    int socket_ = -1;
    int stop_[2] = {-1, -1};
    std::thread listener_;
};

} // namespace platform
