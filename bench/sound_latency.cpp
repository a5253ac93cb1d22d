// SPDX-License-Identifier: GPL-3.0-or-later
// How long a catch takes to be heard: from the play request for the preloaded catch sound to the
// first buffer that holds it handed to the audio device. The device takes one buffer of 1024 frames
// (23.2 ms at 44.1 kHz) at a time, so the wait is up to one buffer period, plus what the device
// itself queues, which no program sees.
//
// SDL's disk audio driver paces buffers as a device would and writes each one to a file: here a
// pipe, read as the buffers come. The driver writes through a file buffer of one device buffer, so
// each buffer reaches the pipe when the next is written: the figures are one period (23.2 ms) later
// than a device would take them.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdl/sound.h"
#include "platform/sdl/sound_decode.h"

namespace {

using Clock = std::chrono::steady_clock;

std::atomic<bool> armed { false };
std::atomic<bool> silentSinceStop { false };
std::atomic<Clock::rep> heardAt { 0 };
std::atomic<bool> quitting { false };
std::atomic<bool> listenerDone { false };

// Reads the device's buffers from the pipe as the driver writes them, reopening it when the
// device was closed and opened again.
void listen(const std::string& pipe)
{
    std::vector<int16_t> buffer(1024 * 2);
    while (!quitting.load()) {
        const int fd = ::open(pipe.c_str(), O_RDONLY);
        if (fd < 0)
            break;
        for (;;) {
            const ssize_t got = ::read(fd, buffer.data(), buffer.size() * sizeof(int16_t));
            if (got <= 0)
                break;
            const bool sound = std::any_of(buffer.begin(), buffer.begin() + got / 2, [](int16_t s) { return s != 0; });
            if (!sound)
                silentSinceStop.store(true);
            else if (armed.exchange(false))
                heardAt.store(Clock::now().time_since_epoch().count());
        }
        ::close(fd);
    }
    listenerDone.store(true);
}

// Ends the listener, also when it waits for the device to open the pipe.
void stopListening(platform::SoundPlayer& player, std::thread& listener, const std::string& pipe)
{
    quitting.store(true);
    player.close();
    while (!listenerDone.load()) {
        const int fd = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    listener.join();
}

template<typename Condition>
bool waitFor(Condition condition)
{
    const auto deadline = Clock::now() + std::chrono::seconds(2);
    while (!condition()) {
        if (Clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    return true;
}

void PreloadedCatchSoundToDevice(benchmark::State& state)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("hennix-latency-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string pipe = (folder / "device").string();
    if (::mkfifo(pipe.c_str(), 0600) != 0) {
        state.SkipWithError("cannot make a pipe");
        return;
    }
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", pipe.c_str(), 1);
    std::thread listener(listen, pipe);
    platform::SoundPlayer player;
    // The game keeps the catch sound's file image in memory; the first play decodes it once and
    // opens the device.
    const std::vector<uint8_t> catchSound = platform::makeDingWave();
    player.playMemory(catchSound.data(), catchSound.size());
    heardAt.store(0);
    armed.store(true);
    if (!waitFor([] { return heardAt.load() != 0; })) {
        state.SkipWithError("no sound device");
        stopListening(player, listener, pipe);
        std::filesystem::remove_all(folder);
        return;
    }

    std::mt19937 random(1);
    std::uniform_int_distribution<int> phase(0, 23'220);
    std::vector<double> waits;
    for (auto _ : state) {
        player.stop();
        silentSinceStop.store(false);
        if (!waitFor([] { return silentSinceStop.load(); })) {
            state.SkipWithError("the device stopped playing");
            break;
        }
        // A child catches at any moment of the device's period, not just after a buffer.
        std::this_thread::sleep_for(std::chrono::microseconds(phase(random)));
        heardAt.store(0);
        armed.store(true);
        const auto requested = Clock::now();
        player.playMemory(catchSound.data(), catchSound.size());
        if (!waitFor([] { return heardAt.load() != 0; })) {
            state.SkipWithError("the sound never reached the device");
            break;
        }
        const Clock::time_point heard { Clock::duration(heardAt.load()) };
        const double wait = std::chrono::duration<double>(heard - requested).count();
        state.SetIterationTime(wait);
        waits.push_back(wait * 1000.0);
    }
    state.SetLabel(SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?");
    stopListening(player, listener, pipe);
    std::filesystem::remove_all(folder);
    state.counters["buffer_ms"] = 1024.0 * 1000.0 / platform::soundRate;
    if (!waits.empty()) {
        std::sort(waits.begin(), waits.end());
        state.counters["median_ms"] = waits[waits.size() / 2];
        state.counters["p95_ms"] = waits[waits.size() * 95 / 100];
        state.counters["max_ms"] = waits.back();
    }
}

} // namespace

BENCHMARK(PreloadedCatchSoundToDevice)->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
