// SPDX-License-Identifier: GPL-3.0-or-later
// Loading and first drawing of a JPEG background on a 1920 x 1080 screen (the header is read at load
// time, the picture decoded and drawn at the first repaint), against libjpeg decoding the same file in
// this process, for a screen-sized photo and for a made-up 50-megapixel one (8160 x 6120, baseline and
// progressive). After the timings it prints each photo's ratio (medians when repeated) and how much
// resident memory its load and first drawing need at their peak, and libjpeg's full decode's.
//
//   jpeg_load_bench --benchmark_repetitions=5
//
// The photos are made here with libjpeg: smooth gradients with some texture, quality 90, 4:2:0.
#include <benchmark/benchmark.h>
#include <jpeglib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "../tests/support/jpeg_writer.h"
#include "../tests/support/peak_resident.h"
#include "media/jpeg.h"
#include "media/picture_file.h"
#include "platform/headless/headless_platform.h"
#include "toolkit/application.h"
#include "toolkit/form.h"
#include "toolkit/large_blocks.h"
#include "toolkit/picture.h"

namespace {

constexpr int kScreenWidth = 1920, kScreenHeight = 1080;

// The picture memory of a game, as its application object keeps it.
const std::shared_ptr<toolkit::PictureMemory>& pictureMemory()
{
    static const auto memory = std::make_shared<toolkit::PictureMemory>();
    return memory;
}
toolkit::PixelAllocator inPictureMemory() { return toolkit::PixelAllocator(pictureMemory()); }

struct Photo {
    std::string name;
    int width, height;
    bool progressive;
    std::string path;
    size_t bytes = 0;
};

std::vector<Photo>& photos()
{
    static std::vector<Photo> list = {
        { "screen", kScreenWidth, kScreenHeight, false, {} },
        { "50MP", 8160, 6120, false, {} },
        { "50MP-progressive", 8160, 6120, true, {} },
    };
    return list;
}

void makePhotos()
{
    const auto folder = std::filesystem::temp_directory_path();
    for (Photo& p : photos()) {
        test_jpeg::Options options;
        options.progressive = p.progressive;
        const auto bytes = test_jpeg::makeJpeg(p.width, p.height, test_jpeg::photoLike(p.width, p.height), options);
        p.path = (folder / ("hennix-bench-" + p.name + ".jpg")).string();
        p.bytes = bytes.size();
        std::ofstream(p.path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
}

void removePhotos()
{
    for (const Photo& p : photos())
        std::filesystem::remove(p.path);
}

// The game's background: a stretched, centred picture over the whole 1920 x 1080 window.
struct Screen {
    platform::headless::HeadlessPlatform desktop { { kScreenWidth, kScreenHeight } };
    toolkit::Application app { desktop, {}, pictureMemory() };
    toolkit::Form form { app, "Form", { 0, 0, kScreenWidth, kScreenHeight } };
    toolkit::Picture& background = form.make<toolkit::Picture>("Background", toolkit::Rect { 0, 0, kScreenWidth, kScreenHeight });

    Screen()
    {
        background.setEnabled(false);
        background.setStretch(true);
        background.setCenter(true);
        app.showMainWindow();
        form.repaintNow();
    }
    void loadAndDraw(const std::string& path)
    {
        background.setGraphic(media::loadPictureFile(path, app.pictureMemory()));
        form.repaintNow();
        background.setGraphic(nullptr);
    }
};

// What the game does: loadPictureFile when the background is set, and the decode that the first drawing
// asks for, at the screen's size. Each picture replaces the one before, as a new background does, and
// takes over the pages it gives up (toolkit/large_blocks.h).
void LoadAndFirstDraw(benchmark::State& state, const Photo* photo)
{
    for (auto _ : state) {
        auto graphic = media::loadPictureFile(photo->path, inPictureMemory());
        benchmark::DoNotOptimize(graphic->pixelsFor({ kScreenWidth, kScreenHeight }).pixels.data());
    }
    state.counters["file_MB"] = double(photo->bytes) / 1e6;
}

// The same for the first background, which has no picture's pages to take over: each load gets
// fresh memory from the system.
void FirstLoadAndFirstDraw(benchmark::State& state, const Photo* photo)
{
    for (auto _ : state) {
        state.PauseTiming();
        pictureMemory()->releaseSpare();
        state.ResumeTiming();
        auto graphic = media::loadPictureFile(photo->path, inPictureMemory());
        benchmark::DoNotOptimize(graphic->pixelsFor({ kScreenWidth, kScreenHeight }).pixels.data());
        state.PauseTiming();
        graphic.reset();
        state.ResumeTiming();
    }
}

// The same with the whole first repaint of the window: the picture scaled to the screen and copied
// into the frame.
void LoadAndFirstRepaint(benchmark::State& state, const Photo* photo)
{
    Screen screen;
    for (auto _ : state)
        screen.loadAndDraw(photo->path);
}

// Load time alone: opening the file and checking the header.
void LoadOnly(benchmark::State& state, const Photo* photo)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(media::loadPictureFile(photo->path, inPictureMemory()));
}

// libjpeg decoding the whole file into RGB rows, as djpeg does, in this process, from the file in
// memory into a buffer made once; `eighths` < 8 decodes at that scale, as djpeg -scale does.
void decodeWithLibjpeg(const std::vector<uint8_t>& file, std::vector<uint8_t>& rgb, int eighths)
{
    jpeg_decompress_struct d {};
    jpeg_error_mgr err {};
    d.err = jpeg_std_error(&err);
    jpeg_create_decompress(&d);
    jpeg_mem_src(&d, file.data(), file.size());
    jpeg_read_header(&d, TRUE);
    d.scale_num = unsigned(eighths);
    d.scale_denom = 8;
    jpeg_start_decompress(&d);
    rgb.resize(size_t(d.output_width) * d.output_height * 3);
    while (d.output_scanline < d.output_height) {
        JSAMPROW r = rgb.data() + size_t(d.output_scanline) * d.output_width * 3;
        jpeg_read_scanlines(&d, &r, 1);
    }
    jpeg_finish_decompress(&d);
    jpeg_destroy_decompress(&d);
}

std::vector<uint8_t> fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void LibjpegDecodeInProcess(benchmark::State& state, const Photo* photo, int eighths)
{
    const auto file = fileBytes(photo->path);
    std::vector<uint8_t> rgb;
    decodeWithLibjpeg(file, rgb, eighths);
    for (auto _ : state) {
        decodeWithLibjpeg(file, rgb, eighths);
        benchmark::DoNotOptimize(rgb.data());
    }
}

// The djpeg program itself, started once per iteration, writing PPM to /dev/null.
void DjpegProcess(benchmark::State& state, const Photo* photo)
{
    const std::string command = "djpeg -pnm -outfile /dev/null '" + photo->path + "'";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("djpeg failed");
}

// Prints as usual and keeps each benchmark's times (the medians when repeated) for the summary.
class Collector : public benchmark::ConsoleReporter {
public:
    struct Times {
        double real = 0, cpu = 0;
    };
    std::map<std::string, Times> times;

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (r.run_type != Run::RT_Aggregate || r.aggregate_name == "median")
                times[r.run_name.str()] = { r.GetAdjustedRealTime(), r.GetAdjustedCPUTime() };
    }
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    makePhotos();
    for (const Photo& p : photos()) {
        const int eighths = media::jpegScaleEighths({ p.width, p.height }, { kScreenWidth, kScreenHeight });
        benchmark::RegisterBenchmark(("LoadAndFirstDraw/" + p.name).c_str(), LoadAndFirstDraw, &p)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("FirstLoadAndFirstDraw/" + p.name).c_str(), FirstLoadAndFirstDraw, &p)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("LoadAndFirstRepaint/" + p.name).c_str(), LoadAndFirstRepaint, &p)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("LoadOnly/" + p.name).c_str(), LoadOnly, &p)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("LibjpegDecodeInProcess/" + p.name).c_str(), LibjpegDecodeInProcess, &p, 8)
            ->Unit(benchmark::kMillisecond);
        if (eighths < 8)
            benchmark::RegisterBenchmark(("LibjpegDecodeInProcess/" + p.name + "/scale" + std::to_string(eighths) + "of8").c_str(),
                LibjpegDecodeInProcess, &p, eighths)
                ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("DjpegProcess/screen", DjpegProcess, &photos()[0])->Unit(benchmark::kMillisecond)->UseRealTime();

    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);

    std::printf("\nLoad and first drawing at %d x %d against libjpeg's in-process decoding of the same file (ratios of\n"
                "wall-clock and of processor time; ours: a background replacing another; first: the first background,\n"
                "in fresh memory; with the repaint: the picture also scaled to the screen and copied into the frame;\n"
                "peak: resident memory the first load and first repaint add at their peak):\n",
        kScreenWidth, kScreenHeight);
    std::printf("%-17s %7s %5s %9s %10s %6s %6s %13s %11s %10s %8s %10s\n", "photo", "file MB", "scale", "ours ms", "libjpeg ms", "ratio",
        "cpu", "first, ratio", "+repaint ms", "ratio, cpu", "peak MB", "libjpeg MB");
    Screen screen;
    for (const Photo& p : photos()) {
        const auto ours = collector.times.find("LoadAndFirstDraw/" + p.name);
        const auto first = collector.times.find("FirstLoadAndFirstDraw/" + p.name);
        const auto repaint = collector.times.find("LoadAndFirstRepaint/" + p.name);
        const auto theirs = collector.times.find("LibjpegDecodeInProcess/" + p.name);
        const int eighths = media::jpegScaleEighths({ p.width, p.height }, { kScreenWidth, kScreenHeight });
        pictureMemory()->releaseSpare();
        const int64_t peak = test_memory::peakResidentGrowth([&] { screen.loadAndDraw(p.path); });
        const int64_t theirPeak = test_memory::peakResidentGrowth([&] {
            std::vector<uint8_t> rgb;
            decodeWithLibjpeg(fileBytes(p.path), rgb, 8);
        });
        if (ours == collector.times.end() || first == collector.times.end() || repaint == collector.times.end() || theirs == collector.times.end())
            continue;
        const auto& t = theirs->second;
        std::printf("%-17s %7.1f %3d/8 %9.1f %10.1f %6.2f %6.2f %7.1f, %4.2f %11.1f %4.2f, %4.2f %8.1f %10.1f\n", p.name.c_str(),
            double(p.bytes) / 1e6, eighths, ours->second.real, t.real, ours->second.real / t.real, ours->second.cpu / t.cpu,
            first->second.real, first->second.real / t.real, repaint->second.real,
            repaint->second.real / t.real, repaint->second.cpu / t.cpu, double(peak) / 1024, double(theirPeak) / 1024);
    }
    removePhotos();
    benchmark::Shutdown();
    return 0;
}
