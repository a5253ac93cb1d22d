// SPDX-License-Identifier: GPL-3.0-or-later
// Child processes of the end-to-end tests: started with a chosen environment, waited for with a
// time limit, and always ended and reaped when their owner goes away.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using Millis = std::chrono::milliseconds;

struct SpawnOptions {
    std::vector<std::string> env;  // "NAME=value" entries that replace or add to ours
    std::string log = "/dev/null"; // where stdout and stderr go
    int passFd = -1;               // a descriptor of ours the child gets as passFdAs
    int passFdAs = -1;
};

class Process {
public:
    Process(const std::vector<std::string>& argv, const SpawnOptions& options = {});
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    pid_t pid() const { return pid_; }
    bool running();
    void signal(int number);
    // The exit code, or 128 + the signal that ended it; nothing when it still runs after `limit`.
    std::optional<int> waitExit(Millis limit);
    // SIGTERM, a grace period, then SIGKILL; reaps the child either way.
    void stop(Millis grace = 3000ms);

private:
    pid_t pid_ = -1;
    std::optional<int> status_;
};

// Runs a short command to its end; its exit code, or -1 when it had to be killed.
int run(const std::vector<std::string>& argv, const SpawnOptions& options = {}, Millis limit = 20s);

void sleepFor(Millis time);

} // namespace e2e
