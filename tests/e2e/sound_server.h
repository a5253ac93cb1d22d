// SPDX-License-Identifier: GPL-3.0-or-later
// A real sound server for one test, as a family's desktop runs it: PipeWire with wireplumber and
// pipewire-pulse, or plain PulseAudio; in a runtime folder and on a session bus of its own, with
// null sinks whose monitors the test records. It can be killed and started again mid-test.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "process.h"
#include "session_common.h"

namespace e2e {

enum class SoundServerKind { PipeWire, PulseAudio };

class SoundServer {
public:
    // Starts the server with one null sink, "hennix_a", as the default output.
    explicit SoundServer(SoundServerKind kind);
    ~SoundServer();
    SoundServer(const SoundServer&) = delete;
    SoundServer& operator=(const SoundServer&) = delete;

    // Why this kind of server cannot run here; nothing when it can.
    static std::optional<std::string> whyNot(SoundServerKind kind);

    // What a client of this server needs in its environment.
    std::vector<std::string> clientEnvironment() const;

    // Ends every process of the server at once (SIGKILL), as a crash would; the recordings end with it.
    void kill();
    // Starts the server (again) and waits until it answers, with the null sink "hennix_a" as default.
    void start();
    // PipeWire's only: ends wireplumber at once, as a crash would. No new stream is linked after it.
    void killSessionManager();
    void addSink(const std::string& name);
    void setDefaultSink(const std::string& name);

    // Records the monitor of `sink` from now on (again, after a restart).
    void record(const std::string& sink);
    // The loudest sample recorded from `sink`, from sample `from` on (to `to`); -1 when nothing was
    // recorded.
    int loudest(const std::string& sink, long from = 0, long to = -1) const;
    // How many samples have been recorded from `sink` so far.
    long recorded(const std::string& sink) const;

    int pactl(const std::vector<std::string>& arguments);

private:
    std::unique_ptr<Process> spawn(const std::vector<std::string>& argv, const std::string& log);

    SoundServerKind kind_;
    SessionFolders folders_;
    std::unique_ptr<Process> bus_;
    std::vector<std::unique_ptr<Process>> server_;
    Process* sessionManager_ = nullptr;  // one of server_, with PipeWire
    std::map<std::string, std::unique_ptr<Process>> recorders_;
};

} // namespace e2e
