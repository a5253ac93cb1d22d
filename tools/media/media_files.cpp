// SPDX-License-Identifier: GPL-3.0-or-later
#include "media_files.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <stdexcept>

#include <jpeglib.h>

namespace media {

Colour mix(Colour a, Colour b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Canvas::Canvas(int width, int height) : width_(width), height_(height), pixels_(size_t(width) * size_t(height)) {}

void Canvas::blend(int x, int y, Colour c, double alpha) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || alpha <= 0)
        return;
    Colour& p = at(x, y);
    p = mix(p, c, std::min(alpha, 1.0));
}

void Canvas::verticalGradient(const std::vector<std::pair<double, Colour>>& stops) {
    for (int y = 0; y < height_; ++y) {
        double t = (y + 0.5) / height_;
        Colour c = stops.front().second;
        for (size_t i = 1; i < stops.size(); ++i) {
            if (t <= stops[i].first) {
                double span = stops[i].first - stops[i - 1].first;
                double f = span > 0 ? (t - stops[i - 1].first) / span : 1.0;
                c = mix(stops[i - 1].second, stops[i].second, std::clamp(f, 0.0, 1.0));
                break;
            }
            c = stops[i].second;
        }
        for (int x = 0; x < width_; ++x)
            at(x, y) = c;
    }
}

void Canvas::fillBelow(const std::function<double(double)>& top, const std::function<Colour(int, int)>& colour) {
    for (int x = 0; x < width_; ++x) {
        double edge = top(x + 0.5);
        for (int y = std::max(0, int(edge) - 1); y < height_; ++y)
            blend(x, y, colour(x, y), std::clamp(y + 1.0 - edge, 0.0, 1.0));
    }
}

void Canvas::fill(const Shape& shape, int x0, int y0, int x1, int y1, Colour c, double alpha) {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, width_ - 1);
    y1 = std::min(y1, height_ - 1);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            int hits = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx)
                    hits += shape(x + (sx + 0.5) / 4, y + (sy + 0.5) / 4);
            if (hits)
                blend(x, y, c, alpha * hits / 16.0);
        }
}

void Canvas::glow(double cx, double cy, double radius, double fade, Colour c, double alpha) {
    int r = int(radius + fade) + 1;
    for (int y = int(cy) - r; y <= int(cy) + r; ++y)
        for (int x = int(cx) - r; x <= int(cx) + r; ++x) {
            double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
            double t = d <= radius ? 1.0 : std::max(0.0, 1.0 - (d - radius) / fade);
            blend(x, y, c, alpha * t * t);
        }
}

void Canvas::disc(double cx, double cy, double r, Colour c, double alpha) {
    fill([=](double x, double y) { return std::hypot(x - cx, y - cy) <= r; }, int(cx - r) - 1, int(cy - r) - 1,
         int(cx + r) + 1, int(cy + r) + 1, c, alpha);
}

std::vector<uint8_t> Canvas::rgb() const {
    std::vector<uint8_t> out;
    out.reserve(pixels_.size() * 3);
    auto channel = [](double v) { return uint8_t(std::clamp(std::lround(v), 0L, 255L)); };
    for (const Colour& c : pixels_) {
        out.push_back(channel(c.r));
        out.push_back(channel(c.g));
        out.push_back(channel(c.b));
    }
    return out;
}

double Random::next() {
    state_ = state_ * 1664525u + 1013904223u;
    return (state_ >> 8) / double(1u << 24);
}

void writeFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!file)
        throw std::runtime_error("cannot write " + path.string());
}

void putTag(std::vector<uint8_t>& out, const char (&tag)[5]) {
    out.insert(out.end(), tag, tag + 4);
}

void writeBmp24(const Canvas& canvas, const std::filesystem::path& path) {
    std::vector<uint8_t> pixels = canvas.rgb();
    uint32_t rowBytes = (uint32_t(canvas.width()) * 3 + 3) / 4 * 4;
    uint32_t imageBytes = rowBytes * uint32_t(canvas.height());
    std::vector<uint8_t> out;
    out.reserve(54 + imageBytes);
    out.push_back('B');
    out.push_back('M');
    put32(out, 54 + imageBytes);
    put32(out, 0);
    put32(out, 54);
    put32(out, 40);
    put32(out, uint32_t(canvas.width()));
    put32(out, uint32_t(canvas.height()));   // positive: bottom-up rows
    put16(out, 1);
    put16(out, 24);
    put32(out, 0);
    put32(out, imageBytes);
    put32(out, 3780);
    put32(out, 3780);
    put32(out, 0);
    put32(out, 0);
    for (int y = canvas.height() - 1; y >= 0; --y) {
        const uint8_t* row = &pixels[size_t(y) * size_t(canvas.width()) * 3];
        for (int x = 0; x < canvas.width(); ++x) {
            out.push_back(row[x * 3 + 2]);
            out.push_back(row[x * 3 + 1]);
            out.push_back(row[x * 3]);
        }
        out.resize(out.size() + rowBytes - uint32_t(canvas.width()) * 3, 0);
    }
    writeFile(path, out);
}

void writeJpeg(const Canvas& canvas, int quality, const std::filesystem::path& path) {
    std::vector<uint8_t> pixels = canvas.rgb();
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        throw std::runtime_error("cannot write " + path.string());
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);   // errors end the program, which suits a build tool
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = JDIMENSION(canvas.width());
    info.image_height = JDIMENSION(canvas.height());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = &pixels[size_t(info.next_scanline) * size_t(canvas.width()) * 3];
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    if (std::fclose(file) != 0)
        throw std::runtime_error("cannot write " + path.string());
}

void writeWave(const std::vector<double>& samples, int rate, const std::filesystem::path& path) {
    uint32_t dataBytes = uint32_t(samples.size()) * 2;
    std::vector<uint8_t> out;
    putTag(out, "RIFF");
    put32(out, 36 + dataBytes);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, 16);
    put16(out, 1);   // PCM
    put16(out, 1);   // mono
    put32(out, uint32_t(rate));
    put32(out, uint32_t(rate) * 2);
    put16(out, 2);
    put16(out, 16);
    putTag(out, "data");
    put32(out, dataBytes);
    for (double s : samples)
        put16(out, uint16_t(int16_t(std::lround(std::clamp(s, -1.0, 1.0) * 32767))));
    writeFile(path, out);
}

} // namespace media
