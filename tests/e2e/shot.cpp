// SPDX-License-Identifier: GPL-3.0-or-later
#include "shot.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "process.h"

namespace e2e {

bool near(Rgb colour, Rgb wanted, int tolerance)
{
    return std::abs(colour.r - wanted.r) <= tolerance && std::abs(colour.g - wanted.g) <= tolerance &&
           std::abs(colour.b - wanted.b) <= tolerance;
}

Rgb Shot::at(int x, int y) const
{
    const uint32_t p = pixels_[size_t(y) * size_t(width_) + size_t(x)];
    return {int(p >> 16 & 0xff), int(p >> 8 & 0xff), int(p & 0xff)};
}

void Shot::set(int x, int y, Rgb colour)
{
    pixels_[size_t(y) * size_t(width_) + size_t(x)] = uint32_t(colour.r) << 16 | uint32_t(colour.g) << 8 | uint32_t(colour.b);
}

namespace {

Box clip(Box area, int width, int height)
{
    const int left = std::max(area.x, 0), top = std::max(area.y, 0);
    const int right = std::min(area.x + area.width, width), bottom = std::min(area.y + area.height, height);
    return {left, top, std::max(right - left, 0), std::max(bottom - top, 0)};
}

} // namespace

Shot Shot::cropped(Box area) const
{
    const Box part = clip(area, width_, height_);
    Shot result(part.width, part.height);
    for (int y = 0; y < part.height; ++y) {
        std::copy_n(&pixels_[size_t(part.y + y) * size_t(width_) + size_t(part.x)], part.width, &result.pixels_[size_t(y) * size_t(part.width)]);
    }
    return result;
}

Shot Shot::reduced(int factor) const
{
    Shot result(width_ / factor, height_ / factor);
    const int n = factor * factor;
    for (int y = 0; y < result.height_; ++y) {
        for (int x = 0; x < result.width_; ++x) {
            int r = 0, g = 0, b = 0;
            for (int dy = 0; dy < factor; ++dy) {
                for (int dx = 0; dx < factor; ++dx) {
                    const Rgb c = at(x * factor + dx, y * factor + dy);
                    r += c.r;
                    g += c.g;
                    b += c.b;
                }
            }
            result.set(x, y, {(r + n / 2) / n, (g + n / 2) / n, (b + n / 2) / n});
        }
    }
    return result;
}

int Shot::count(Box area, const std::function<bool(Rgb)>& test) const
{
    area = clip(area, width_, height_);
    int n = 0;
    for (int y = area.y; y < area.y + area.height; ++y) {
        for (int x = area.x; x < area.x + area.width; ++x) {
            n += test(at(x, y)) ? 1 : 0;
        }
    }
    return n;
}

double Shot::share(Box area, const std::function<bool(Rgb)>& test) const
{
    const Box clipped = clip(area, width_, height_);
    const int total = clipped.width * clipped.height;
    return total == 0 ? 0.0 : double(count(clipped, test)) / total;
}

double Shot::changed(const Shot& other, Box area, int threshold) const
{
    area = clip(area, std::min(width_, other.width_), std::min(height_, other.height_));
    const int total = area.width * area.height;
    if (total == 0) {
        return 0.0;
    }
    int n = 0;
    for (int y = area.y; y < area.y + area.height; ++y) {
        for (int x = area.x; x < area.x + area.width; ++x) {
            const Rgb a = at(x, y), b = other.at(x, y);
            n += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > threshold ? 1 : 0;
        }
    }
    return double(n) / total;
}

bool Shot::savePng(const std::filesystem::path& file) const
{
    std::error_code ignored;
    std::filesystem::create_directories(file.parent_path(), ignored);
    const std::filesystem::path ppm = file.string() + ".ppm";
    {
        std::ofstream out(ppm, std::ios::binary);
        out << "P6\n" << width_ << ' ' << height_ << "\n255\n";
        std::vector<char> row(size_t(width_) * 3);
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x) {
                const Rgb c = at(x, y);
                row[size_t(x) * 3] = char(c.r);
                row[size_t(x) * 3 + 1] = char(c.g);
                row[size_t(x) * 3 + 2] = char(c.b);
            }
            out.write(row.data(), std::streamsize(row.size()));
        }
    }
    // -strip leaves out the time stamps, so the same picture gives the same file.
    const int code = run({"convert", ppm.string(), "-strip", "-define", "png:compression-level=9", "png:" + file.string()});
    std::filesystem::remove(ppm, ignored);
    return code == 0;
}

} // namespace e2e
