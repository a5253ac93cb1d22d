// SPDX-License-Identifier: GPL-3.0-or-later
// Shared pieces of the media generator: a floating-point canvas with soft-edged painting,
// and the writers for the file formats the game reads.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "../common/little_endian.h"

namespace media {

struct Colour {
    double r = 0, g = 0, b = 0;
};

Colour mix(Colour a, Colour b, double t);

// A test of whether a point lies inside a shape.
using Shape = std::function<bool(double, double)>;

// RGB picture with components in 0..255, painted with coverage-based soft edges.
class Canvas {
public:
    Canvas(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    Colour& at(int x, int y) { return pixels_[size_t(y) * size_t(width_) + size_t(x)]; }
    const Colour& at(int x, int y) const { return pixels_[size_t(y) * size_t(width_) + size_t(x)]; }

    void blend(int x, int y, Colour c, double alpha);
    // Top-to-bottom gradient through the given stops (position 0..1 of the height, colour).
    void verticalGradient(const std::vector<std::pair<double, Colour>>& stops);
    // Fills everything below the curve y = top(x), with a soft one-pixel edge.
    void fillBelow(const std::function<double(double)>& top, const std::function<Colour(int, int)>& colour);
    // Fills a shape within its bounding box, sampling each pixel 4 × 4 times.
    void fill(const Shape& shape, int x0, int y0, int x1, int y1, Colour c, double alpha = 1.0);
    // A round glow: full alpha inside `radius`, fading out to nothing at `radius + fade`.
    void glow(double cx, double cy, double radius, double fade, Colour c, double alpha);
    void disc(double cx, double cy, double r, Colour c, double alpha = 1.0);

    // Packed 8-bit RGB, top row first.
    std::vector<uint8_t> rgb() const;

private:
    int width_, height_;
    std::vector<Colour> pixels_;
};

// A small deterministic random sequence, so the files are the same on every build.
class Random {
public:
    explicit Random(uint32_t seed) : state_(seed) {}
    double next();   // 0 <= value < 1
    double range(double lo, double hi) { return lo + (hi - lo) * next(); }

private:
    uint32_t state_;
};

void writeFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);
void putTag(std::vector<uint8_t>& out, const char (&tag)[5]);

void writeBmp24(const Canvas& canvas, const std::filesystem::path& path);
void writeJpeg(const Canvas& canvas, int quality, const std::filesystem::path& path);
// 16-bit mono PCM; samples in -1..1 are clipped.
void writeWave(const std::vector<double>& samples, int rate, const std::filesystem::path& path);

// The pictures and sounds themselves.
Canvas drawMeadow(int width, int height);
Canvas drawSunset(int width, int height);
Canvas drawNight(int width, int height);
std::vector<double> catchSound(int rate);
std::vector<double> explodeSound(int rate);
std::vector<double> gameOverSound(int rate);
std::vector<uint8_t> animatedCursor();

} // namespace media
