// SPDX-License-Identifier: GPL-3.0-or-later
// A screenshot of the whole X screen and the few pixel measures the tests make on it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

namespace e2e {

struct Rgb {
    int r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

struct Box {
    int x = 0, y = 0, width = 0, height = 0;
    int centreX() const { return x + width / 2; }
    int centreY() const { return y + height / 2; }
    bool overlaps(const Box& other) const
    {
        return x < other.x + other.width && other.x < x + width && y < other.y + other.height && other.y < y + height;
    }
    Box grown(int by) const { return {x - by, y - by, width + 2 * by, height + 2 * by}; }
};

bool near(Rgb colour, Rgb wanted, int tolerance = 8);

class Shot {
public:
    Shot() = default;
    Shot(int width, int height) : width_(width), height_(height), pixels_(size_t(width) * size_t(height)) { }

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return pixels_.empty(); }
    Box whole() const { return {0, 0, width_, height_}; }
    Rgb at(int x, int y) const;
    void set(int x, int y, Rgb colour);

    // How many pixels of `area` (clipped to the screen) pass `test`, and which share of them.
    int count(Box area, const std::function<bool(Rgb)>& test) const;
    double share(Box area, const std::function<bool(Rgb)>& test) const;
    // The share of pixels in `area` that differ clearly from the same pixels of `other`.
    double changed(const Shot& other, Box area, int threshold = 60) const;

    // The part of the screen in `area`, which lies within it.
    Shot cropped(Box area) const;
    // Each square of factor x factor pixels made one of their mean colour: a scene drawn at a
    // scale of `factor` as it would look at scale 1.
    Shot reduced(int factor) const;

    // PNG through ImageMagick's convert; false when that failed.
    bool savePng(const std::filesystem::path& file) const;

private:
    int width_ = 0, height_ = 0;
    std::vector<uint32_t> pixels_;
};

} // namespace e2e
