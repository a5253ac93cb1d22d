// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/canvas.h"

#include <algorithm>

namespace toolkit {

Canvas::Canvas(const platform::FrameBuffer& frame, const Rect& clip, const Scale& scale)
    : frame_(frame), clip_(platform::intersect(clip, Rect{0, 0, frame.width, frame.height})), scale_(scale)
{
}

Canvas Canvas::clipped(const Rect& area) const { return Canvas(frame_, platform::intersect(clip_, toDevice(area)), scale_); }

Canvas Canvas::device() const { return Canvas(frame_, clip_); }

void Canvas::fillRect(const Rect& r, uint32_t color)
{
    const Rect area = platform::intersect(toDevice(r), clip_);
    if (area.empty())
        return;
    for (int y = area.y; y < area.bottom(); ++y)
        std::fill_n(frame_.row(y) + area.x, area.width, color);
}

void Canvas::frameRect(const Rect& r, uint32_t topLeft, uint32_t bottomRight)
{
    fillRect({r.x, r.y, r.width, 1}, topLeft);
    fillRect({r.x, r.y, 1, r.height}, topLeft);
    fillRect({r.x, r.bottom() - 1, r.width, 1}, bottomRight);
    fillRect({r.right() - 1, r.y, 1, r.height}, bottomRight);
}

uint32_t blend(uint32_t under, uint32_t over, uint32_t alpha)
{
    const uint32_t inv = 255 - alpha;
    const uint32_t rb = ((over & 0xFF00FFu) * alpha + (under & 0xFF00FFu) * inv + 0x800080u) >> 8 & 0xFF00FFu;
    const uint32_t g = ((over & 0x00FF00u) * alpha + (under & 0x00FF00u) * inv + 0x008000u) >> 8 & 0x00FF00u;
    return 0xFF000000u | rb | g;
}

void Canvas::drawBitmap(const Bitmap& bitmap, int x, int y)
{
    x = scale_.toDevice(x);
    y = scale_.toDevice(y);
    const Rect area = platform::intersect({x, y, bitmap.width, bitmap.height}, clip_);
    if (area.empty())
        return;
    for (int row = area.y; row < area.bottom(); ++row) {
        const uint32_t* src = bitmap.pixels.data() + size_t(row - y) * size_t(bitmap.width) + (area.x - x);
        uint32_t* dst = frame_.row(row) + area.x;
        for (int i = 0; i < area.width; ++i) {
            const uint32_t p = src[i];
            const uint32_t a = p >> 24;
            if (a == 255)
                dst[i] = p;
            else if (a != 0)
                dst[i] = blend(dst[i], p, a);
        }
    }
}

void Canvas::drawMask(const Bitmap& mask, int x, int y, uint32_t color)
{
    x = scale_.toDevice(x);
    y = scale_.toDevice(y);
    const Rect area = platform::intersect({x, y, mask.width, mask.height}, clip_);
    if (area.empty())
        return;
    for (int row = area.y; row < area.bottom(); ++row) {
        const uint32_t* src = mask.pixels.data() + size_t(row - y) * size_t(mask.width) + (area.x - x);
        uint32_t* dst = frame_.row(row) + area.x;
        for (int i = 0; i < area.width; ++i) {
            const uint32_t a = src[i] >> 24;
            if (a == 255)
                dst[i] = color | 0xFF000000u;
            else if (a != 0)
                dst[i] = blend(dst[i], color, a);
        }
    }
}

Bitmap scaleBitmap(const Bitmap& source, int width, int height)
{
    Bitmap out(std::max(width, 0), std::max(height, 0), 0, source.memory());
    if (out.empty() || source.empty())
        return out;
    std::vector<int> columns(size_t(out.width));
    for (int x = 0; x < out.width; ++x)
        columns[size_t(x)] = int(int64_t(x) * source.width / out.width);
    for (int y = 0; y < out.height; ++y) {
        const uint32_t* src = source.pixels.data() + size_t(int64_t(y) * source.height / out.height) * size_t(source.width);
        uint32_t* dst = out.pixels.data() + size_t(y) * size_t(out.width);
        for (int x = 0; x < out.width; ++x)
            dst[x] = src[columns[size_t(x)]];
    }
    return out;
}

} // namespace toolkit
