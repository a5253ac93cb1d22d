// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/dialog_icons.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "toolkit/canvas.h"
#include "toolkit/message_box.h"
#include "toolkit/text.h"

namespace toolkit {

namespace {

constexpr unsigned IconQuestion = 0x0020;

// Shapes are signed distance functions in pixel units (negative inside); coverage comes from the
// distance at the pixel's centre, which gives edges one pixel soft.
using Shape = std::function<float(float x, float y)>;

Shape circle(float cx, float cy, float r)
{
    return [=](float x, float y) { return std::hypot(x - cx, y - cy) - r; };
}

// A line from (ax, ay) to (bx, by) with round ends, r thick on each side.
Shape stroke(float ax, float ay, float bx, float by, float r)
{
    return [=](float x, float y) {
        const float dx = bx - ax, dy = by - ay;
        const float t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
        return std::hypot(x - ax - t * dx, y - ay - t * dy) - r;
    };
}

// A triangle pointing up, its corners rounded by r.
Shape roundedTriangle(float cx, float top, float bottom, float halfBase, float r)
{
    return [=](float x, float y) {
        const float pts[3][2] = { { cx, top + r }, { cx + halfBase - r, bottom - r }, { cx - halfBase + r, bottom - r } };
        float inside = -1e9f;
        float outside = 1e9f;
        for (int i = 0; i < 3; ++i) {
            const float* a = pts[i];
            const float* b = pts[(i + 1) % 3];
            const float ex = b[0] - a[0], ey = b[1] - a[1];
            const float length = std::hypot(ex, ey);
            // Signed distance to the edge's line, positive outside (the corners run clockwise).
            const float side = (ex * (y - a[1]) - ey * (x - a[0])) / length;
            inside = std::max(inside, -side);
            const float t = std::clamp(((x - a[0]) * ex + (y - a[1]) * ey) / (length * length), 0.0f, 1.0f);
            outside = std::min(outside, std::hypot(x - a[0] - t * ex, y - a[1] - t * ey));
        }
        return (inside > 0 ? outside : inside) - r;
    };
}

void paint(Bitmap& bitmap, const Shape& shape, uint32_t color)
{
    for (int y = 0; y < bitmap.height; ++y) {
        for (int x = 0; x < bitmap.width; ++x) {
            const float coverage = std::clamp(0.5f - shape(float(x) + 0.5f, float(y) + 0.5f), 0.0f, 1.0f);
            if (coverage <= 0)
                continue;
            uint32_t& p = bitmap.at(x, y);
            const uint32_t alpha = uint32_t(std::lround(coverage * 255));
            const uint32_t under = p >> 24;
            // Straight-alpha "over": the colour is blended by the new alpha, the alphas add up.
            const uint32_t outAlpha = alpha + under * (255 - alpha) / 255;
            const uint32_t rgb = under == 0 ? (color & 0xFFFFFFu) : blend(p, color, alpha) & 0xFFFFFFu;
            p = outAlpha << 24 | rgb;
        }
    }
}

void paintMask(Bitmap& bitmap, const Bitmap& mask, int left, int top, uint32_t color)
{
    for (int y = 0; y < mask.height; ++y) {
        for (int x = 0; x < mask.width; ++x) {
            const int bx = left + x, by = top + y;
            if (bx < 0 || by < 0 || bx >= bitmap.width || by >= bitmap.height)
                continue;
            const uint32_t alpha = mask.at(x, y) >> 24;
            if (alpha != 0)
                bitmap.at(bx, by) = (bitmap.at(bx, by) & 0xFF000000u) | (blend(bitmap.at(bx, by), color, alpha) & 0xFFFFFFu);
        }
    }
}

} // namespace

Bitmap drawDialogIcon(unsigned flags, int size, TextRenderer& text)
{
    const unsigned icon = flags & box::IconMask;
    if (icon == 0 || size <= 0)
        return {};
    Bitmap bitmap(size, size, 0);
    const float s = float(size) / 32; // the shapes are designed on a 32-pixel grid
    constexpr uint32_t white = rgb(255, 255, 255);
    switch (icon) {
    case 0x0010: // error: a red disc with a white cross
        paint(bitmap, circle(16 * s, 16 * s, 15.5f * s), rgb(232, 17, 35));
        paint(bitmap, stroke(10.5f * s, 10.5f * s, 21.5f * s, 21.5f * s, 1.6f * s), white);
        paint(bitmap, stroke(21.5f * s, 10.5f * s, 10.5f * s, 21.5f * s, 1.6f * s), white);
        break;
    case 0x0030: // warning: a yellow triangle with a black exclamation mark
        paint(bitmap, roundedTriangle(16 * s, 1 * s, 30 * s, 16 * s, 2.5f * s), rgb(255, 196, 0));
        paint(bitmap, stroke(16 * s, 11 * s, 16 * s, 20 * s, 1.7f * s), rgb(0, 0, 0));
        paint(bitmap, circle(16 * s, 25 * s, 1.9f * s), rgb(0, 0, 0));
        break;
    case IconQuestion: { // question: a blue disc with a white question mark
        paint(bitmap, circle(16 * s, 16 * s, 15.5f * s), rgb(0, 103, 192));
        const Font font { "Arial", int(std::lround(22 * s)), true, white };
        const Bitmap mark = text.renderLine(font, "?");
        paintMask(bitmap, mark, (size - mark.width) / 2, (size - text.ascent(font)) / 2 - int(std::lround(1 * s)), white);
        break;
    }
    default: // information: a blue disc with a white "i"
        paint(bitmap, circle(16 * s, 16 * s, 15.5f * s), rgb(0, 103, 192));
        paint(bitmap, circle(16 * s, 9 * s, 2.1f * s), white);
        paint(bitmap, stroke(16 * s, 14.5f * s, 16 * s, 24 * s, 1.8f * s), white);
        break;
    }
    return bitmap;
}

} // namespace toolkit
