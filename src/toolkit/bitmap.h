// SPDX-License-Identifier: GPL-3.0-or-later
// Pixels in memory and the pictures the scene shows.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/platform.h"
#include "toolkit/large_blocks.h"

namespace toolkit {

using platform::Point;
using platform::Rect;
using platform::Size;

// 0xAARRGGBB, straight alpha.
constexpr uint32_t rgb(int r, int g, int b) { return 0xFF000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b); }

using Pixels = std::vector<uint32_t, LargeBlockAllocator<uint32_t>>;
// Where a bitmap's pixels live: on the heap (the default) or in picture memory.
using PixelAllocator = LargeBlockAllocator<uint32_t>;

struct Bitmap {
    int width = 0;
    int height = 0;
    Pixels pixels;

    Bitmap() = default;
    Bitmap(int w, int h, uint32_t fill = 0, PixelAllocator memory = {})
        : width(w), height(h), pixels(size_t(w) * size_t(h), fill, std::move(memory)) {}
    // For a decoder that writes every pixel: the pixels are left unset.
    static Bitmap unfilled(int w, int h, PixelAllocator memory = {})
    {
        Bitmap b;
        b.width = w;
        b.height = h;
        b.pixels = Pixels(size_t(w) * size_t(h), std::move(memory));
        return b;
    }
    // A bitmap made from this one (scaled, converted) is made in the same memory.
    PixelAllocator memory() const { return pixels.get_allocator(); }
    uint32_t at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    uint32_t& at(int x, int y) { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    bool empty() const { return width <= 0 || height <= 0; }
    // Every pixel's alpha is 255. Reads every pixel.
    bool opaque() const
    {
        for (const uint32_t p : pixels)
            if (p >> 24 != 255)
                return false;
        return true;
    }
};

// What a picture element shows. A graphic knows its size as soon as it exists; its pixels
// may be decoded only when first asked for (a JPEG decodes when first drawn).
class Graphic {
public:
    virtual ~Graphic() = default;
    virtual Size size() const = 0;
    // The pixels for drawing at `drawn`: the graphic at its own size, or smaller but still at least
    // `drawn` on each side where it is larger (a photo decodes no more than the screen shows); the
    // caller scales them to `drawn`. Never fails: a graphic whose data break while decoding gives
    // what it could decode.
    virtual const Bitmap& pixelsFor(Size drawn) const = 0;
    // At the graphic's own size.
    const Bitmap& pixels() const { return pixelsFor(size()); }
    // True when every pixel that pixelsFor gives is known to be opaque without looking at them
    // again; false when that is not known.
    virtual bool knownOpaque() const { return false; }
    // True for a photo that was turned a quarter round to stand upright (its camera's orientation):
    // its shape was never made for the screen.
    virtual bool turnedUpright() const { return false; }
    // Gives back the memory of the pixels pixelsFor gave, where they can be made again from their
    // file when next asked for: for a picture that keeps its own copy fitted to the screen. A graphic
    // whose pixels cannot be made again keeps them.
    virtual void releasePixels() const {}
};

// A graphic whose pixels are in memory from the start.
class BitmapGraphic final : public Graphic {
public:
    // Looks at every pixel once, where the graphic is made: a background read on a thread of its
    // own is then ready to draw without the game's thread reading its megabytes again.
    explicit BitmapGraphic(Bitmap bitmap) : bitmap_(std::move(bitmap)), opaque_(bitmap_.opaque()) {}
    Size size() const override { return {bitmap_.width, bitmap_.height}; }
    const Bitmap& pixelsFor(Size) const override { return bitmap_; }
    bool knownOpaque() const override { return opaque_; }

private:
    Bitmap bitmap_;
    bool opaque_;
};

} // namespace toolkit
