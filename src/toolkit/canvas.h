// Drawing into the frame: every operation is clipped to the canvas's clip rectangle.
#pragma once

#include "platform/platform.h"
#include "toolkit/bitmap.h"

namespace toolkit {

class Canvas {
public:
    Canvas(const platform::FrameBuffer& frame, const Rect& clip);

    const Rect& clip() const { return clip_; }
    const platform::FrameBuffer& frame() const { return frame_; }

    void fillRect(const Rect& r, uint32_t color);
    // The outline of r, one pixel wide, top and left in one colour, bottom and right in the other.
    void frameRect(const Rect& r, uint32_t topLeft, uint32_t bottomRight);
    // Copies the bitmap with its top-left corner at (x, y). Pixels whose alpha is 0 are skipped,
    // 255 are copied, anything between is blended over what is there.
    void drawBitmap(const Bitmap& bitmap, int x, int y);
    // Draws an alpha mask (the alpha of each pixel) in one colour.
    void drawMask(const Bitmap& mask, int x, int y, uint32_t color);

private:
    platform::FrameBuffer frame_;
    Rect clip_;
};

// Nearest-neighbour scaling, as the desktop's stretch drawing does.
Bitmap scaleBitmap(const Bitmap& source, int width, int height);

uint32_t blend(uint32_t under, uint32_t over, uint32_t alpha);

} // namespace toolkit
