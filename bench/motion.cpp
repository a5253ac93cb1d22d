// One motion tick of the real game window at 1920 × 1080 in level 13: eight hens flying with
// SpeedBonus 15 over a stretched background, their letters following them.
//
//   MotionTick         the whole tick: the timer message, the hens' steps and the labels, the
//                      pointer nudge's move event, composing the changed areas and handing
//                      them to the display
//   MotionTickCompose  composing and handing over alone
//   PlainFrameCopy     one copy of a whole frame, for comparison
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "frame_copy.h"
#include "app/game_form.h"
#include "app/program.h"
#include "platform/headless/headless_platform.h"
#include "toolkit/application.h"

namespace {

constexpr int Width = 1920;
constexpr int Height = 1080;

// The game in level 13, driven directly: virtual time passes only through sleep().
struct Level13 {
    platform::headless::HeadlessPlatform desktop{{Width, Height}};
    Program program{desktop};
    TGameForm& form = program.form();
    toolkit::Application& app = program.application();

    Level13()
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

void MotionTick(benchmark::State& state)
{
    Level13 game;
    for (auto _ : state) {
        game.nextPeriod();
        state.SetIterationTime(seconds([&] { game.app.processMessages(); }));
    }
}
BENCHMARK(MotionTick)->UseManualTime()->Unit(benchmark::kMicrosecond);

void MotionTickCompose(benchmark::State& state)
{
    Level13 game;
    for (auto _ : state) {
        game.nextPeriod();
        game.form.MoveTimerTimer(*game.form.MoveTimer);
        state.SetIterationTime(seconds([&] { game.form.repaintNow(); }));
    }
}
BENCHMARK(MotionTickCompose)->UseManualTime()->Unit(benchmark::kMicrosecond);

void PlainFrameCopy(benchmark::State& state) { copyWholeFrames(state, Width, Height); }
BENCHMARK(PlainFrameCopy)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
