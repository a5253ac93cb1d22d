// SPDX-License-Identifier: GPL-3.0-or-later
// What a sound request costs the game's thread: the time spent inside the play call, for a
// 60-second file and for the spoken letters, as the game asks for them. Nothing here waits for the
// sound to be heard; bench/sound_latency.cpp measures that.
//
// SDL's dummy audio driver paces buffers as a device would; set SDL_AUDIODRIVER to try another.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdl/sound.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

void putLe(std::vector<char>& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>(value >> (8 * i)));
}

// A 60-second 16-bit stereo recording at 48 kHz: a slow tone, as a song or a story would be.
std::string writeLongWave(const fs::path& folder)
{
    constexpr uint32_t rate = 48000;
    constexpr uint32_t frames = rate * 60;
    constexpr uint32_t dataBytes = frames * 4;
    std::vector<char> wave;
    wave.reserve(44 + dataBytes);
    for (char c : std::string("RIFF"))
        wave.push_back(c);
    putLe(wave, 36 + dataBytes, 4);
    for (char c : std::string("WAVEfmt "))
        wave.push_back(c);
    putLe(wave, 16, 4);
    putLe(wave, 1, 2);
    putLe(wave, 2, 2);
    putLe(wave, rate, 4);
    putLe(wave, rate * 4, 4);
    putLe(wave, 4, 2);
    putLe(wave, 16, 2);
    for (char c : std::string("data"))
        wave.push_back(c);
    putLe(wave, dataBytes, 4);
    for (uint32_t i = 0; i < frames; ++i) {
        const auto sample = static_cast<int16_t>(std::lround(8000 * std::sin(i * 0.05)));
        putLe(wave, static_cast<uint16_t>(sample), 2);
        putLe(wave, static_cast<uint16_t>(sample), 2);
    }
    const fs::path path = folder / "long.wav";
    std::ofstream(path, std::ios::binary).write(wave.data(), static_cast<std::streamsize>(wave.size()));
    return path.string();
}

double threadCpuUs()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

struct Costs {
    std::vector<double> wall; // what the game's thread waits, preemption by other programs included
    std::vector<double> cpu; // what it works
};

double timedPlay(platform::SoundPlayer& player, const std::string& path, Costs& costs)
{
    const double cpuStart = threadCpuUs();
    const auto start = Clock::now();
    player.playFile(path);
    const double wall = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    costs.cpu.push_back(threadCpuUs() - cpuStart);
    costs.wall.push_back(wall);
    return wall;
}

void report(benchmark::State& state, Costs& costs)
{
    if (costs.wall.empty())
        return;
    std::sort(costs.wall.begin(), costs.wall.end());
    std::sort(costs.cpu.begin(), costs.cpu.end());
    state.counters["median_us"] = costs.wall[costs.wall.size() / 2];
    state.counters["max_us"] = costs.wall.back();
    state.counters["cpu_median_us"] = costs.cpu[costs.cpu.size() / 2];
    state.counters["cpu_max_us"] = costs.cpu.back();
    state.SetLabel(SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "no device");
}

// The file is rewritten in place before each play (new modification time), so each request is
// for a file the player has not seen: the worst case.
void SixtySecondFileRequest(benchmark::State& state)
{
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const fs::path folder = fs::temp_directory_path() / ("hennix-sound-bench-" + std::to_string(getpid()));
    fs::create_directories(folder);
    const std::string path = writeLongWave(folder);
    Costs costs;
    {
        platform::SoundPlayer player;
        player.warmUp();
        auto stamp = fs::last_write_time(path);
        for (auto _ : state) {
            stamp += std::chrono::seconds(1);
            fs::last_write_time(path, stamp);
            state.SetIterationTime(timedPlay(player, path, costs) / 1e6);
            // A child hears some of it before the next catch.
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
        }
        report(state, costs);
    }
    fs::remove_all(folder);
}

// The 26 English letters in turn, five times over, as a child typing them would ask.
void LetterRequest(benchmark::State& state)
{
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::vector<std::string> letters;
    for (char c = 'A'; c <= 'Z'; ++c)
        letters.push_back(std::string(HENNIX_LETTERS_DIR) + "/" + c + ".wav");
    for (const auto& letter : letters) {
        if (!fs::exists(letter)) {
            state.SkipWithError(("no letter sound " + letter + "; build hennix_default_media").c_str());
            return;
        }
    }
    platform::SoundPlayer player;
    player.warmUp();
    Costs costs;
    size_t next = 0;
    for (auto _ : state) {
        state.SetIterationTime(timedPlay(player, letters[next++ % letters.size()], costs) / 1e6);
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
    }
    report(state, costs);
}

} // namespace

BENCHMARK(SixtySecondFileRequest)->UseManualTime()->Iterations(20)->Unit(benchmark::kMicrosecond);
BENCHMARK(LetterRequest)->UseManualTime()->Iterations(130)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
