// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound_server.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace e2e {
namespace {

// What the recordings hold: 16-bit mono samples at 44.1 kHz.
constexpr const char* recordRate = "44100";

std::filesystem::path recordingOf(const std::filesystem::path& folder, const std::string& sink)
{
    return folder / (sink + ".raw");
}

// Whether a server listens on the socket. The file alone says nothing: a killed server leaves it.
bool listensOn(const std::filesystem::path& socketPath)
{
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const bool listens = fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    if (fd >= 0) {
        ::close(fd);
    }
    return listens;
}

} // namespace

std::optional<std::string> SoundServer::whyNot(SoundServerKind kind)
{
    if (kind == SoundServerKind::PipeWire) {
        return missingProgram({"dbus-daemon", "pipewire", "wireplumber", "pipewire-pulse", "pactl", "parec"});
    }
    return missingProgram({"dbus-daemon", "pulseaudio", "pactl", "parec"});
}

SoundServer::SoundServer(SoundServerKind kind) : kind_(kind), folders_(makeSessionFolders("sound"))
{
    const std::string bus = "unix:path=" + (folders_.runtime / "bus").string();
    bus_ = spawn({"dbus-daemon", "--session", "--nofork", "--nosyslog", "--address=" + bus}, "dbus.log");
    const auto end = Clock::now() + 10s;
    while (!std::filesystem::exists(folders_.runtime / "bus")) {
        if (Clock::now() >= end || !bus_->running()) {
            throw std::runtime_error("the session bus did not start");
        }
        sleepFor(20ms);
    }
    start();
}

SoundServer::~SoundServer()
{
    recorders_.clear();
    server_.clear();
    bus_.reset();
    std::error_code error;
    std::filesystem::remove_all(folders_.folder, error);
}

std::vector<std::string> SoundServer::clientEnvironment() const
{
    return {"XDG_RUNTIME_DIR=" + folders_.runtime.string(),
            "DBUS_SESSION_BUS_ADDRESS=unix:path=" + (folders_.runtime / "bus").string(),
            "PULSE_SERVER=unix:" + (folders_.runtime / "pulse" / "native").string(),
            "PIPEWIRE_REMOTE=pipewire-0"};
}

std::unique_ptr<Process> SoundServer::spawn(const std::vector<std::string>& argv, const std::string& log)
{
    SpawnOptions options;
    options.env = clientEnvironment();
    options.env.push_back("HOME=" + folders_.folder.string());
    options.env.push_back("XDG_CONFIG_HOME=" + folders_.folder.string() + "/config");
    options.env.push_back("XDG_STATE_HOME=" + folders_.folder.string() + "/state");
    options.log = (folders_.folder / log).string();
    return std::make_unique<Process>(argv, options);
}

void SoundServer::start()
{
    server_.clear();
    sessionManager_ = nullptr;
    if (kind_ == SoundServerKind::PipeWire) {
        server_.push_back(spawn({"pipewire"}, "pipewire.log"));
        // wireplumber and pipewire-pulse give up at once on a server not yet there.
        const auto end = Clock::now() + 10s;
        while (!listensOn(folders_.runtime / "pipewire-0") && Clock::now() < end) {
            sleepFor(20ms);
        }
        server_.push_back(spawn({"wireplumber"}, "wireplumber.log"));
        sessionManager_ = server_.back().get();
        server_.push_back(spawn({"pipewire-pulse"}, "pipewire-pulse.log"));
    } else {
        server_.push_back(spawn({"pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--log-target=stderr",
                                 "-L", "module-native-protocol-unix auth-anonymous=1"},
                                "pulseaudio.log"));
    }
    const auto end = Clock::now() + 20s;
    while (pactl({"info"}) != 0) {
        if (Clock::now() >= end) {
            throw std::runtime_error("the sound server did not start");
        }
        sleepFor(100ms);
    }
    addSink("hennix_a");
    setDefaultSink("hennix_a");
    // A default source of its own: the recordings stay where they are when the default output changes.
    pactl({"set-default-source", "hennix_a.monitor"});
    // wireplumber makes the new sink the default only once it has seen it.
    const auto seen = Clock::now() + 10s;
    while (Clock::now() < seen) {
        SpawnOptions options;
        options.env = clientEnvironment();
        const auto answer = folders_.folder / "default-sink.out";
        options.log = answer.string();
        std::filesystem::remove(answer);
        run({"pactl", "get-default-sink"}, options);
        if (readFile(answer).starts_with("hennix_a")) {
            break;
        }
        sleepFor(100ms);
    }
}

void SoundServer::kill()
{
    for (auto& process : server_) {
        process->signal(SIGKILL);
    }
    for (auto& process : server_) {
        process->waitExit(5s);
    }
    server_.clear();
    sessionManager_ = nullptr;
    for (auto& [sink, recorder] : recorders_) {
        recorder->waitExit(5s);
    }
}

void SoundServer::killSessionManager()
{
    if (!sessionManager_) {
        throw std::logic_error("no session manager to kill");
    }
    sessionManager_->signal(SIGKILL);
    sessionManager_->waitExit(5s);
}

void SoundServer::addSink(const std::string& name)
{
    if (pactl({"load-module", "module-null-sink", "sink_name=" + name}) != 0) {
        throw std::runtime_error("no null sink " + name);
    }
}

void SoundServer::setDefaultSink(const std::string& name)
{
    pactl({"set-default-sink", name});
}

int SoundServer::pactl(const std::vector<std::string>& arguments)
{
    std::vector<std::string> argv{"pactl"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    SpawnOptions options;
    options.env = clientEnvironment();
    options.log = (folders_.folder / "pactl.log").string();
    return run(argv, options, 10s);
}

void SoundServer::record(const std::string& sink)
{
    const auto file = recordingOf(folders_.folder, sink);
    std::filesystem::remove(file);
    recorders_[sink].reset();
    recorders_[sink] = spawn({"parec", "--raw", "--property=node.dont-reconnect=true", "-d", sink + ".monitor", "--format=s16le", "--rate=" + std::string(recordRate),
                              "--channels=1", "--latency-msec=20", file.string()},
                             "parec-" + sink + ".log");
    // The recording runs once its file grows.
    const auto end = Clock::now() + 5s;
    while (recorded(sink) <= 0 && Clock::now() < end) {
        sleepFor(20ms);
    }
}

long SoundServer::recorded(const std::string& sink) const
{
    std::error_code error;
    const auto size = std::filesystem::file_size(recordingOf(folders_.folder, sink), error);
    return error ? 0 : long(size / sizeof(int16_t));
}

int SoundServer::loudest(const std::string& sink, long from, long to) const
{
    std::ifstream in(recordingOf(folders_.folder, sink), std::ios::binary);
    if (!in) {
        return -1;
    }
    in.seekg(from * long(sizeof(int16_t)));
    int loudest = 0;
    int16_t samples[4096];
    for (long at = from; (to < 0 || at < to) && (in.read(reinterpret_cast<char*>(samples), sizeof samples) || in.gcount() > 0);) {
        const auto n = in.gcount() / std::streamsize(sizeof(int16_t));
        for (std::streamsize i = 0; i < n && (to < 0 || at < to); ++i, ++at) {
            loudest = std::max(loudest, std::abs(int(samples[i])));
        }
    }
    return loudest;
}

} // namespace e2e
