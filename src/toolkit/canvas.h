// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing into the frame: every operation is clipped to the canvas's clip rectangle.
//
// Places and sizes are logical pixels, turned into the frame's device pixels by the canvas's
// scale; the clip is in device pixels, and so are bitmaps and masks, which are made at the
// size they are drawn at. At scale 1 the two are the same.
#pragma once

#include "platform/platform.h"
#include "toolkit/bitmap.h"
#include "toolkit/scale.h"

namespace toolkit {

class Canvas {
public:
    Canvas(const platform::FrameBuffer& frame, const Rect& clip, const Scale& scale = {});

    const Rect& clip() const { return clip_; }
    const platform::FrameBuffer& frame() const { return frame_; }
    const Scale& scale() const { return scale_; }
    Rect toDevice(const Rect& r) const { return scale_.toDevice(r); }
    // The same frame with the clip narrowed to a logical area.
    Canvas clipped(const Rect& area) const;
    // The same frame and clip, drawn on in device pixels.
    Canvas device() const;

    void fillRect(const Rect& r, uint32_t color);
    // The outline of r, one logical pixel wide, top and left in one colour, bottom and right in the other.
    void frameRect(const Rect& r, uint32_t topLeft, uint32_t bottomRight);
    // Copies the bitmap with its top-left corner at (x, y). Pixels whose alpha is 0 are skipped,
    // 255 are copied, anything between is blended over what is there.
    void drawBitmap(const Bitmap& bitmap, int x, int y);
    // Draws an alpha mask (the alpha of each pixel) in one colour.
    void drawMask(const Bitmap& mask, int x, int y, uint32_t color);

private:
    platform::FrameBuffer frame_;
    Rect clip_;
    Scale scale_;
};

// Nearest-neighbour scaling, as the desktop's stretch drawing does.
Bitmap scaleBitmap(const Bitmap& source, int width, int height); // in the source's memory
// Smooth scaling for pictures drawn at a desktop scale: bilinear when enlarging, the average of
// the covered area when shrinking, on premultiplied alpha, so that clear pixels lend no colour
// to the edges of what is opaque.
Bitmap smoothScaleBitmap(const Bitmap& source, int width, int height); // in the source's memory

uint32_t blend(uint32_t under, uint32_t over, uint32_t alpha);

} // namespace toolkit
