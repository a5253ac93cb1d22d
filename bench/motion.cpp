// SPDX-License-Identifier: GPL-3.0-or-later
// One motion tick of the real game window in level 13: eight hens flying with SpeedBonus 15 over
// a stretched background, their letters following them. At 1920 × 1080 and at 3840 × 2160 with the
// desktop's scale of 2 (the same scene at twice the pixels each way); the arguments are the
// screen's width, height and the scale in per cent.
//
//   MotionTick         the whole tick: the timer message, the hens' steps and the labels, the
//                      pointer nudge's move event, composing the changed areas and handing
//                      them to the display
//   MotionTickCompose  composing and handing over alone
//   PlainFrameCopy     one copy of a whole frame, for comparison
//   PointerSweep       one motion period with the pointer swept across the scene all the while, a
//                      place every 10 ms, by the mouse (finger=0) or by a finger held down (finger=1):
//                      the time the game spends on those places and its motion tick
// The compose figure's counter frame_copies is its mean time over that of one whole frame copy at
// the same size, measured in the same run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

#include "frame_copy.h"
#include "app/game_form.h"
#include "app/program.h"
#include "platform/headless/headless_platform.h"
#include "toolkit/application.h"

namespace {

// The headless desktop of a screen at a scale, before the program starts on it.
platform::headless::HeadlessPlatform& scaledDesktop(platform::headless::HeadlessPlatform& desktop, double scale)
{
    desktop.setDesktopScale(scale);
    return desktop;
}

// The game in level 13, driven directly: virtual time passes only through sleep().
struct Level13 {
    const int Width, Height;
    platform::headless::HeadlessPlatform desktop;
    Program program;
    TGameForm& form = program.form();
    toolkit::Application& app = program.application();

    explicit Level13(const benchmark::State& state)
        : Width(int(state.range(0))), Height(int(state.range(1))), desktop({Width, Height}),
          program(scaledDesktop(desktop, double(state.range(2)) / 100))
    {
        app.showMainWindow();
        toolkit::Bitmap sky(1280, 720);
        for (int y = 0; y < sky.height; ++y)
            for (int x = 0; x < sky.width; ++x)
                sky.at(x, y) = toolkit::rgb(x & 255, y & 255, 128);
        form.Background->setGraphic(std::make_shared<toolkit::BitmapGraphic>(sky));
        form.StartExitButtonClick(*form.StartExitButton);
        for (int level = 2; level <= 13; ++level)
            form.applyLevel(level);
        form.state.Level = 13;
        form.showHens->execute();
        form.enableImages->execute();
        form.showLetters->execute();
        // Only the motion runs; touches are off so that no hen leaves the measurement.
        for (Timer* timer : {form.ZeitTimer, form.ProcessMessageTimer, form.StartTimer, form.TavroTimer})
            timer->setEnabled(false);
        form.MoveTimer->setEnabled(true);
        desktop.setPointerPos({Width - 3, Height / 2});
        app.processMessages();
        form.repaintNow();
    }

    // Lets one motion period pass on the virtual clock.
    void nextPeriod() { desktop.sleep(form.MoveTimer->interval()); }
};

template <class F> double seconds(F&& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The shortest of many plain copies of a whole frame.
double frameCopySeconds(int width, int height)
{
    std::vector<uint32_t> from(size_t(width) * size_t(height), 0xFF336699u), to(size_t(width) * size_t(height));
    double best = 1e9;
    for (int i = 0; i < 60; ++i)
        best = std::min(best, seconds([&] {
            std::memcpy(to.data(), from.data(), from.size() * 4);
            benchmark::DoNotOptimize(to.data());
            benchmark::ClobberMemory();
        }));
    return best;
}

void screens(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"width", "height", "scale%"});
    b->Args({1920, 1080, 100});
    b->Args({3840, 2160, 200});
}

void MotionTick(benchmark::State& state)
{
    Level13 game(state);
    for (auto _ : state) {
        game.nextPeriod();
        state.SetIterationTime(seconds([&] { game.app.processMessages(); }));
    }
}
BENCHMARK(MotionTick)->Apply(screens)->UseManualTime()->Unit(benchmark::kMicrosecond);

void MotionTickCompose(benchmark::State& state)
{
    Level13 game(state);
    double total = 0;
    for (auto _ : state) {
        game.nextPeriod();
        game.form.MoveTimerTimer(*game.form.MoveTimer);
        const double took = seconds([&] { game.form.repaintNow(); });
        total += took;
        state.SetIterationTime(took);
    }
    if (state.iterations() > 0)
        state.counters["frame_copies"] = total / double(state.iterations()) / frameCopySeconds(game.Width, game.Height);
}
BENCHMARK(MotionTickCompose)->Apply(screens)->UseManualTime()->Unit(benchmark::kMicrosecond);

void PointerSweep(benchmark::State& state)
{
    Level13 game(state);
    const bool finger = state.range(3) != 0;
    const int y = game.Height / 2;
    int x = 0, step = 12;
    if (finger)
        game.desktop.fingerDown(1, {x, y});
    for (auto _ : state) {
        double took = 0;
        for (int place = 0; place < 8; ++place) {
            if (x + step < 0 || x + step >= game.Width)
                step = -step;
            x += step;
            if (finger)
                game.desktop.fingerMove(1, {x, y});
            else
                game.desktop.moveTo({x, y});
            game.desktop.sleep(10);
            took += seconds([&] { game.app.processMessages(); });
        }
        state.SetIterationTime(took);
    }
}
BENCHMARK(PointerSweep)->ArgNames({"width", "height", "scale%", "finger"})->Args({1920, 1080, 100, 0})->Args({1920, 1080, 100, 1})->UseManualTime()->Unit(benchmark::kMicrosecond);

void PlainFrameCopy(benchmark::State& state) { copyWholeFrames(state, int(state.range(0)), int(state.range(1))); }
BENCHMARK(PlainFrameCopy)->Apply(screens)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
