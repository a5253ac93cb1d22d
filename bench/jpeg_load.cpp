// Loading and first drawing of a 1920 x 1080 JPEG background (the header is read at load time, the image
// decoded at first drawing), against libjpeg's own djpeg decoding the same file.
//
// The picture is made here with libjpeg: a smooth gradient with some texture, quality 90, 4:2:0.
#include <benchmark/benchmark.h>
#include <jpeglib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "media/jpeg.h"
#include "media/picture.h"

namespace {

constexpr int kWidth = 1920, kHeight = 1080;

std::vector<uint8_t> makeJpeg()
{
    jpeg_compress_struct c {};
    jpeg_error_mgr err {};
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &out, &size);
    c.image_width = kWidth;
    c.image_height = kHeight;
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 90, TRUE);
    jpeg_start_compress(&c, TRUE);
    std::vector<uint8_t> row(kWidth * 3);
    uint32_t noise = 12345;
    while (c.next_scanline < c.image_height) {
        int y = int(c.next_scanline);
        for (int x = 0; x < kWidth; ++x) {
            noise = noise * 1103515245 + 12345;
            int n = int(noise >> 28);
            row[3 * x] = uint8_t((x * 255 / kWidth + n) & 255);
            row[3 * x + 1] = uint8_t((y * 255 / kHeight + ((x / 40 + y / 40) % 2) * 40) & 255);
            row[3 * x + 2] = uint8_t(((x + y) / 16 % 256 + n) & 255);
        }
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    std::vector<uint8_t> bytes(out, out + size);
    std::free(out);
    return bytes;
}

struct Fixture {
    std::vector<uint8_t> bytes = makeJpeg();
    std::string path;
    Fixture()
    {
        path = (std::filesystem::temp_directory_path() / "hennix-bench-#_background1.jpg").string();
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    ~Fixture() { std::filesystem::remove(path); }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

// What the game does: loadPictureFile when the background is set, pixels() when it is first drawn.
void LoadPictureFileAndFirstDraw(benchmark::State& state)
{
    for (auto _ : state) {
        auto graphic = media::loadPictureFile(fixture().path);
        benchmark::DoNotOptimize(graphic->pixels().pixels.data());
    }
    state.counters["bytes"] = double(fixture().bytes.size());
}

// Load time alone: reading the file and checking the header.
void LoadPictureFileOnly(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(media::loadPictureFile(fixture().path));
}

// The same decode from memory (no file access).
void LoadJpegFromMemoryAndFirstDraw(benchmark::State& state)
{
    for (auto _ : state) {
        auto graphic = media::loadJpeg(fixture().bytes);
        benchmark::DoNotOptimize(graphic->pixels().pixels.data());
    }
}

// libjpeg decoding into RGB rows as djpeg does it, in this process.
void LibjpegDecodeInProcess(benchmark::State& state)
{
    std::vector<uint8_t> rgb(size_t(kWidth) * kHeight * 3);
    for (auto _ : state) {
        jpeg_decompress_struct d {};
        jpeg_error_mgr err {};
        d.err = jpeg_std_error(&err);
        jpeg_create_decompress(&d);
        jpeg_mem_src(&d, fixture().bytes.data(), fixture().bytes.size());
        jpeg_read_header(&d, TRUE);
        jpeg_start_decompress(&d);
        while (d.output_scanline < d.output_height) {
            JSAMPROW r = rgb.data() + size_t(d.output_scanline) * kWidth * 3;
            jpeg_read_scanlines(&d, &r, 1);
        }
        jpeg_finish_decompress(&d);
        jpeg_destroy_decompress(&d);
        benchmark::DoNotOptimize(rgb.data());
    }
}

// The djpeg program itself, started once per iteration, writing PPM to /dev/null.
void DjpegProcess(benchmark::State& state)
{
    std::string command = "djpeg -pnm -outfile /dev/null '" + fixture().path + "'";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("djpeg failed");
}

} // namespace

BENCHMARK(LoadPictureFileAndFirstDraw)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadPictureFileOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(LoadJpegFromMemoryAndFirstDraw)->Unit(benchmark::kMillisecond);
BENCHMARK(LibjpegDecodeInProcess)->Unit(benchmark::kMillisecond);
BENCHMARK(DjpegProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
