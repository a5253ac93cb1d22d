// How long a catch takes to be heard: from the play request for the preloaded catch sound to the
// mixer handing the first buffer that holds it to the audio device. The mixer fills one buffer of
// 1024 frames (23.2 ms at 44.1 kHz) at a time, so the wait is up to one buffer period, plus what
// the device itself queues, which no program sees.
//
// SDL's dummy audio driver paces buffers as a device would; set SDL_AUDIODRIVER to try another.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <random>
#include <thread>
#include <vector>

#include "platform/sdl/sound.h"

namespace {

using Clock = std::chrono::steady_clock;

std::atomic<bool> armed { false };
std::atomic<bool> silentSinceStop { false };
std::atomic<Clock::rep> heardAt { 0 };

// Runs on the mixer's thread with each mixed buffer, just before the device gets it.
extern "C" void onMixed(void*, Uint8* stream, int length)
{
    const auto* samples = reinterpret_cast<const int16_t*>(stream);
    bool sound = false;
    for (int i = 0; i < length / 2 && !sound; ++i)
        sound = samples[i] != 0;
    if (!sound)
        silentSinceStop.store(true);
    else if (armed.exchange(false))
        heardAt.store(Clock::now().time_since_epoch().count());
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
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    platform::SoundPlayer player;
    player.warmUp();
    if (!Mix_QuerySpec(nullptr, nullptr, nullptr)) {
        state.SkipWithError("no sound device");
        return;
    }
    Mix_SetPostMix(onMixed, nullptr);
    // The game keeps the catch sound's file image in memory; the first play decodes it once.
    const std::vector<uint8_t> catchSound = platform::makeDingWave();
    player.playMemory(catchSound.data(), catchSound.size());

    std::mt19937 random(1);
    std::uniform_int_distribution<int> phase(0, 23'220);
    std::vector<double> waits;
    for (auto _ : state) {
        player.stop();
        silentSinceStop.store(false);
        if (!waitFor([] { return silentSinceStop.load(); })) {
            state.SkipWithError("the mixer stopped mixing");
            break;
        }
        // A child catches at any moment of the mixer's period, not just after a buffer.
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
    Mix_SetPostMix(nullptr, nullptr);
    int frequency = 0;
    Mix_QuerySpec(&frequency, nullptr, nullptr);
    state.counters["buffer_ms"] = 1024.0 * 1000.0 / frequency;
    if (!waits.empty()) {
        std::sort(waits.begin(), waits.end());
        state.counters["median_ms"] = waits[waits.size() / 2];
        state.counters["p95_ms"] = waits[waits.size() * 95 / 100];
        state.counters["max_ms"] = waits.back();
    }
    state.SetLabel(SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?");
}

} // namespace

BENCHMARK(PreloadedCatchSoundToDevice)->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
