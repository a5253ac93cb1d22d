// SPDX-License-Identifier: GPL-3.0-or-later
// Pixel-art drawing for the built-in pictures: a sprite on an exact key colour, shapes
// that set whole pixels, and a one-pixel outline around the figure.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "../common/polygon.h"

namespace artwork {

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
    auto operator<=>(const Rgb&) const = default;
};

using Shape = std::function<bool(double, double)>;

inline Shape inEllipse(double cx, double cy, double rx, double ry) {
    return [=](double x, double y) { return (x - cx) * (x - cx) / (rx * rx) + (y - cy) * (y - cy) / (ry * ry) <= 1.0; };
}

inline Shape inPolygon(std::vector<std::pair<double, double>> pts) {
    return [pts = std::move(pts)](double x, double y) { return insidePolygon(pts, x, y); };
}

// An ellipse turned by `angle` radians (clockwise on screen).
inline Shape inTurnedEllipse(double cx, double cy, double rx, double ry, double angle) {
    double c = std::cos(angle), s = std::sin(angle);
    return [=](double x, double y) {
        double u = (x - cx) * c + (y - cy) * s;
        double v = -(x - cx) * s + (y - cy) * c;
        return u * u / (rx * rx) + v * v / (ry * ry) <= 1.0;
    };
}

inline Shape either(Shape a, Shape b) {
    return [=](double x, double y) { return a(x, y) || b(x, y); };
}

class Sprite {
public:
    Sprite(int width, int height, Rgb key) : width_(width), height_(height), key_(key), pixels_(size_t(width * height), key) {}

    int width() const { return width_; }
    int height() const { return height_; }
    Rgb key() const { return key_; }
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    Rgb at(int x, int y) const { return pixels_[size_t(y * width_ + x)]; }
    bool isKey(int x, int y) const { return !inside(x, y) || at(x, y) == key_; }

    void set(int x, int y, Rgb c) {
        if (inside(x, y))
            pixels_[size_t(y * width_ + x)] = c;
    }

    // Sets every pixel whose centre satisfies the predicate.
    void fill(const std::function<bool(double, double)>& shape, Rgb c) {
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x)
                if (shape(x + 0.5, y + 0.5))
                    set(x, y, c);
    }

    void ellipse(double cx, double cy, double rx, double ry, Rgb c) {
        fill([=](double x, double y) { return sq((x - cx) / rx) + sq((y - cy) / ry) <= 1.0; }, c);
    }

    // A one-pixel ring just inside the edge of a shape.
    void ring(const std::function<bool(double, double)>& shape, Rgb c) {
        auto in = [&](int x, int y) { return inside(x, y) && shape(x + 0.5, y + 0.5); };
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x)
                if (in(x, y) && (!in(x - 1, y) || !in(x + 1, y) || !in(x, y - 1) || !in(x, y + 1)))
                    set(x, y, c);
    }

    void ellipseRing(double cx, double cy, double rx, double ry, Rgb c) {
        ring([=](double x, double y) { return sq((x - cx) / rx) + sq((y - cy) / ry) <= 1.0; }, c);
    }

    void polygon(const std::vector<std::pair<double, double>>& pts, Rgb c) { fill(inPolygon(pts), c); }

    void rect(int x0, int y0, int x1, int y1, Rgb c) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                set(x, y, c);
    }

    // A line of single pixels (Bresenham), for feather edges, mouths and legs.
    void line(int x0, int y0, int x1, int y1, Rgb c) {
        int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
        int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
        int err = dx + dy;
        for (;;) {
            set(x0, y0, c);
            if (x0 == x1 && y0 == y1)
                break;
            int e2 = 2 * err;
            if (e2 >= dy) { err += dy; x0 += sx; }
            if (e2 <= dx) { err += dx; y0 += sy; }
        }
    }

    // Grows the figure by a one-pixel outline: every key pixel that touches the figure
    // side-on takes the outline colour.
    void outline(Rgb c) {
        std::vector<std::pair<int, int>> edge;
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x)
                if (isKey(x, y) && (!isKey(x - 1, y) || !isKey(x + 1, y) || !isKey(x, y - 1) || !isKey(x, y + 1)))
                    edge.emplace_back(x, y);
        for (auto [x, y] : edge)
            set(x, y, c);
    }

    // Replaces pixels of colour `from` that touch a pixel of colour `near` side-on.
    void shadeNextTo(Rgb from, Rgb near, Rgb to) {
        std::vector<std::pair<int, int>> hits;
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) {
                if (at(x, y) != from)
                    continue;
                for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
                    if (inside(x + dx, y + dy) && at(x + dx, y + dy) == near)
                        hits.emplace_back(x, y);
            }
        for (auto [x, y] : hits)
            set(x, y, to);
    }

    Sprite mirrored() const {
        Sprite m(width_, height_, key_);
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x)
                m.set(width_ - 1 - x, y, at(x, y));
        return m;
    }

private:
    static double sq(double v) { return v * v; }

    int width_, height_;
    Rgb key_;
    std::vector<Rgb> pixels_;
};

} // namespace artwork
