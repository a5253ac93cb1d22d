// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/pointer_art.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <span>

namespace toolkit {

namespace {

struct Vertex {
    float x, y;
};

// Shapes are signed distances in the pointer's own units (negative inside), scaled when painted.
using Shape = std::function<float(float x, float y)>;

float segmentDistance(float x, float y, Vertex a, Vertex b)
{
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float t = std::clamp(((x - a.x) * dx + (y - a.y) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(x - a.x - t * dx, y - a.y - t * dy);
}

Shape polygon(std::span<const Vertex> corners)
{
    return [corners](float x, float y) {
        float distance = 1e9f;
        bool inside = false;
        for (size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
            const Vertex a = corners[j], b = corners[i];
            distance = std::min(distance, segmentDistance(x, y, a, b));
            if ((a.y > y) != (b.y > y) && x < a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y))
                inside = !inside;
        }
        return inside ? -distance : distance;
    };
}

Shape capsule(Vertex a, Vertex b, float r)
{
    return [=](float x, float y) { return segmentDistance(x, y, a, b) - r; };
}

Shape roundedBox(float left, float top, float right, float bottom, float r)
{
    return [=](float x, float y) {
        const float cx = (left + right) / 2, cy = (top + bottom) / 2;
        const float qx = std::abs(x - cx) - ((right - left) / 2 - r);
        const float qy = std::abs(y - cy) - ((bottom - top) / 2 - r);
        return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
    };
}

Shape unite(std::vector<Shape> parts)
{
    return [parts = std::move(parts)](float x, float y) {
        float d = 1e9f;
        for (const Shape& part : parts)
            d = std::min(d, part(x, y));
        return d;
    };
}

// A black shape with a white inside one unit in from its edge. Coverage comes from the distance at
// each pixel's centre, so edges on whole units are sharp and slanted ones one pixel soft.
PointerArt paint(const Shape& shape, float width, float height, Vertex hot, double scale)
{
    const float s = float(scale);
    PointerArt art { Bitmap(int(std::ceil(width * s)), int(std::ceil(height * s)), 0),
        { int(std::floor(hot.x * s)), int(std::floor(hot.y * s)) } };
    for (int y = 0; y < art.bitmap.height; ++y)
        for (int x = 0; x < art.bitmap.width; ++x) {
            const float d = shape((float(x) + 0.5f) / s, (float(y) + 0.5f) / s) * s;
            const float outline = std::clamp(0.5f - d, 0.0f, 1.0f);
            if (outline <= 0)
                continue;
            const float white = std::clamp(0.5f - (d + s), 0.0f, 1.0f);
            const uint32_t grey = uint32_t(std::lround(white * 255));
            art.bitmap.at(x, y) = uint32_t(std::lround(outline * 255)) << 24 | grey << 16 | grey << 8 | grey;
        }
    return art;
}

constexpr std::array<Vertex, 7> arrow { { { 0, 0 }, { 0, 17 }, { 4, 13.2f }, { 7, 19.6f }, { 9.6f, 18.4f }, { 6.8f, 12.2f },
    { 12, 12.2f } } };

} // namespace

PointerArt drawArrowPointer(double scale)
{
    return paint(polygon(arrow), 12, 20, { 0, 0 }, scale);
}

PointerArt drawHandPointer(double scale)
{
    const Shape hand = unite({
        capsule({ 6, 2 }, { 6, 12 }, 2), // the pointing finger
        capsule({ 10.2f, 9 }, { 10.2f, 12 }, 2), // three fingers folded
        capsule({ 14.2f, 10 }, { 14.2f, 13 }, 2), capsule({ 17.9f, 11.5f }, { 17.9f, 14 }, 1.6f),
        capsule({ 1.9f, 12.4f }, { 4.6f, 16.6f }, 1.8f), // the thumb
        roundedBox(4, 10.5f, 19.5f, 21, 3.5f), // the palm
        roundedBox(6.5f, 18, 17.5f, 23, 0.5f), // the wrist
    });
    return paint(hand, 19.5f, 23, { 6, 0 }, scale);
}

} // namespace toolkit
