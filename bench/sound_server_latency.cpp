// SPDX-License-Identifier: GPL-3.0-or-later
// From a typed letter to its catch sound on a real sound server, against paplay of the same file on
// the same server. Both are heard the same way, through the null sink's monitor recorded by parec,
// so what the recording adds (a few tens of milliseconds) is in both figures; so is the start of a
// process (xdotool for the key, paplay itself).
//   sound_server_latency_bench [catches per server, 8 at most]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "scene.h"
#include "sound_server.h"
#include "x_server.h"

using namespace e2e;

namespace {

constexpr int heard = 1000;

// Milliseconds from now until the recording of `sink` holds a loud sample after `from`; -1 if never.
double untilHeard(const SoundServer& server, const std::string& sink, long from, Clock::time_point start)
{
    while (Clock::now() - start < 3s) {
        if (server.loudest(sink, from) >= heard) {
            return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        }
        sleepFor(Millis(2));
    }
    return -1;
}

void report(const char* what, std::vector<double> times)
{
    times.erase(std::remove(times.begin(), times.end(), -1.0), times.end());
    if (times.empty()) {
        std::printf("  %-10s nothing heard\n", what);
        return;
    }
    std::sort(times.begin(), times.end());
    std::printf("  %-10s median %5.1f ms, %5.1f to %5.1f ms over %zu\n", what, times[times.size() / 2], times.front(), times.back(),
                times.size());
}

void measure(const char* name, SoundServerKind kind, const char* driver, int catches)
{
    if (auto why = SoundServer::whyNot(kind)) {
        std::printf("%s: skipped, %s\n", name, why->c_str());
        return;
    }
    SoundServer server(kind);
    server.record("hennix_a");
    XServer x(1024, 768, true);
    SpawnOptions options;
    options.env = x.clientEnvironment();
    for (const std::string& entry : server.clientEnvironment()) {
        options.env.push_back(entry);
    }
    options.env.push_back(std::string("SDL_AUDIODRIVER=") + driver);
    Process game({HENNIX_PROGRAM}, options);
    const auto end = Clock::now() + 20s;
    while (!scene::statusCornerShown(x.capture()) && Clock::now() < end) {
        sleepFor(50ms);
    }
    x.xdotool({"key", "Return"});
    sleepFor(2s);

    std::vector<double> game_, paplay;
    const std::string letters = "abcdefgh";
    for (int i = 0; i < catches; ++i) {
        const long from = server.recorded("hennix_a");
        const auto start = Clock::now();
        x.xdotool({"key", letters.substr(size_t(i), 1)});
        game_.push_back(untilHeard(server, "hennix_a", from, start));
        sleepFor(600ms);
    }
    SpawnOptions player;
    player.env = server.clientEnvironment();
    for (int i = 0; i < catches; ++i) {
        const long from = server.recorded("hennix_a");
        const auto start = Clock::now();
        Process paplayProcess({"paplay", HENNIX_MEDIA_DIR "/#_hen-catch.wav"}, player);
        paplay.push_back(untilHeard(server, "hennix_a", from, start));
        paplayProcess.waitExit(3s);
        sleepFor(600ms);
    }
    std::printf("%s:\n", name);
    report("the game", game_);
    report("paplay", paplay);
}

} // namespace

int main(int argc, char** argv)
{
    const int catches = std::clamp(argc > 1 ? std::atoi(argv[1]) : 8, 1, 8);
    measure("PipeWire, SDL's pulseaudio driver", SoundServerKind::PipeWire, "pulseaudio", catches);
    measure("PipeWire, SDL's pipewire driver", SoundServerKind::PipeWire, "pipewire", catches);
    measure("PulseAudio", SoundServerKind::PulseAudio, "pulseaudio", catches);
}
