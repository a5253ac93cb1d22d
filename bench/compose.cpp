// SPDX-License-Identifier: GPL-3.0-or-later
// Composing frames at 1920 × 1080: a frame in which the eight hens and their labels moved, and
// a full repaint with a stretched background, each against one plain copy of a whole frame.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "frame_copy.h"
#include "platform/headless/headless_platform.h"
#include "toolkit/application.h"
#include "toolkit/colors.h"
#include "toolkit/form.h"
#include "toolkit/label.h"
#include "toolkit/picture.h"

namespace {

constexpr int Width = 1920;
constexpr int Height = 1080;

struct Scene {
    platform::headless::HeadlessPlatform desktop{{Width, Height}};
    toolkit::Application app{desktop};
    toolkit::Form form{app, "Form", {0, 0, Width, Height}};
    toolkit::Picture* background;
    std::vector<toolkit::Picture*> hens;
    std::vector<toolkit::Label*> labels;

    Scene()
    {
        toolkit::Bitmap sky(1280, 720);
        for (int y = 0; y < sky.height; ++y)
            for (int x = 0; x < sky.width; ++x)
                sky.at(x, y) = toolkit::rgb(x & 255, y & 255, 128);
        background = &form.make<toolkit::Picture>("Background", toolkit::Rect{0, 0, Width, Height});
        background->setEnabled(false);
        background->setStretch(true);
        background->setGraphic(std::make_shared<toolkit::BitmapGraphic>(sky));
        toolkit::Bitmap hen(59, 37, toolkit::rgb(0, 0, 255));
        for (int y = 5; y < 32; ++y)
            for (int x = 5; x < 54; ++x)
                hen.at(x, y) = toolkit::colors::White;
        auto henGraphic = std::make_shared<toolkit::BitmapGraphic>(hen);
        for (int i = 0; i < 8; ++i) {
            auto& p = form.make<toolkit::Picture>("Image" + std::to_string(i + 1), toolkit::Rect{100 + i * 200, 100 + i * 100, 94, 59});
            p.setStretch(true);
            p.setTransparent(true);
            p.setGraphic(henGraphic);
            hens.push_back(&p);
        }
        for (int i = 0; i < 8; ++i) {
            auto& l = form.make<toolkit::Label>("Label" + std::to_string(i + 1), toolkit::Rect{100 + i * 200, 159 + i * 100, 94, 22});
            l.setFont({"Arial", 19, true, toolkit::colors::Navy});
            l.setColor(toolkit::colors::InfoBk);
            l.setAlignment(toolkit::HorizontalAlignment::Center);
            l.setCaption(std::string(1, char('A' + i)));
            labels.push_back(&l);
        }
        app.showMainWindow();
    }
};

void PlainFrameCopy(benchmark::State& state) { copyWholeFrames(state, Width, Height); }
BENCHMARK(PlainFrameCopy)->Unit(benchmark::kMicrosecond);

void ComposeEightMovedHens(benchmark::State& state)
{
    Scene scene;
    int step = 0;
    for (auto _ : state) {
        step = (step + 1) % 50;
        for (size_t i = 0; i < 8; ++i) {
            scene.hens[i]->setLeft(100 + int(i) * 200 + step * 7);
            scene.labels[i]->setLeft(scene.hens[i]->left());
        }
        scene.form.repaintNow();
    }
}
BENCHMARK(ComposeEightMovedHens)->Unit(benchmark::kMicrosecond);

void FullRepaint(benchmark::State& state)
{
    Scene scene;
    for (auto _ : state) {
        scene.form.invalidateAll();
        scene.form.repaintNow();
    }
}
BENCHMARK(FullRepaint)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
