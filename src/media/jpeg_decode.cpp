// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/jpeg_decode.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>

#include "media/jpeg.h"
#include "media/jpeg_session.h"

namespace media {

int jpegScaleEighths(toolkit::Size picture, toolkit::Size drawn)
{
    auto scaled = [](int side, int eighths) { return (int64_t(side) * eighths + 7) / 8; };
    for (int eighths = 1; eighths < 8; ++eighths)
        if (scaled(picture.width, eighths) >= drawn.width && scaled(picture.height, eighths) >= drawn.height)
            // A small picture can come out at its full size from a reduced scale, only blurred.
            return scaled(picture.width, eighths) == picture.width && scaled(picture.height, eighths) == picture.height ? 8 : eighths;
    return 8;
}

namespace jpeg {
namespace {

constexpr int kBand = 16; // rows asked of libjpeg at once

bool turnsSideways(int orientation) { return orientation >= 5 && orientation <= 8; }

// Where the pixel (x, y) of the thinned picture as stored lands in the turned bitmap:
// at base + x * column + y * row.
struct Placement {
    ptrdiff_t base = 0, column = 1, row = 0;
};

Placement placementFor(int orientation, ptrdiff_t w, ptrdiff_t h)
{
    const ptrdiff_t shownWidth = turnsSideways(orientation) ? h : w;
    switch (orientation) {
    case 2: return { w - 1, -1, shownWidth }; // mirrored left to right
    case 3: return { (w - 1) + (h - 1) * shownWidth, -1, -shownWidth }; // upside down
    case 4: return { (h - 1) * shownWidth, 1, -shownWidth }; // mirrored top to bottom
    case 5: return { 0, shownWidth, 1 }; // rows become columns
    case 6: return { h - 1, shownWidth, -1 }; // a quarter turn clockwise
    case 7: return { (h - 1) + (w - 1) * shownWidth, -shownWidth, -1 };
    case 8: return { (w - 1) * shownWidth, -shownWidth, 1 }; // a quarter turn anticlockwise
    default: return { 0, 1, shownWidth };
    }
}

struct Target {
    uint32_t* pixels;
    Placement at;
    int width, height; // the thinned picture as stored
    int stepX, stepY;
    bool direct; // neither thinned nor turned: libjpeg writes the rows in place
    int* rowsDone; // rows of the scaled picture in place so far
};

uint32_t pixelAt(JSAMPROW row, size_t x)
{
    uint32_t p;
    std::memcpy(&p, row + 4 * x, 4);
    return p;
}

// Adobe stores inverted CMYK: each value is already 255 - ink, so red = c * k / 255 (as djpeg).
void cmykToArgbInPlace(JSAMPROW row, JDIMENSION width)
{
    for (JDIMENSION x = 0; x < width; ++x) {
        JSAMPLE* p = row + 4 * size_t(x);
        auto mul = [k = p[3]](int v) { return uint32_t((v * k + 127) / 255); };
        const uint32_t argb = 0xFF000000u | mul(p[0]) << 16 | mul(p[1]) << 8 | mul(p[2]);
        std::memcpy(p, &argb, 4);
    }
}

// Puts rows first .. first + count - 1 of the scaled picture where they belong.
void place(const Target& t, JSAMPARRAY rows, int first, int count)
{
    int kept[kBand];
    int keptRows = 0;
    for (int i = 0; i < count; ++i)
        if ((first + i) % t.stepY == 0 && (first + i) / t.stepY < t.height)
            kept[keptRows++] = i;
    if (t.at.column == 1 || t.at.column == -1) {
        for (int k = 0; k < keptRows; ++k) {
            uint32_t* dst = t.pixels + t.at.base + ptrdiff_t((first + kept[k]) / t.stepY) * t.at.row;
            for (int x = 0; x < t.width; ++x)
                dst[x * t.at.column] = pixelAt(rows[kept[k]], size_t(x) * size_t(t.stepX));
        }
        return;
    }
    // Turned sideways: the kept rows of one column land side by side in the bitmap.
    for (int x = 0; x < t.width; ++x) {
        uint32_t* dst = t.pixels + t.at.base + x * t.at.column;
        for (int k = 0; k < keptRows; ++k)
            dst[ptrdiff_t((first + kept[k]) / t.stepY) * t.at.row] = pixelAt(rows[kept[k]], size_t(x) * size_t(t.stepX));
    }
}

// Reads the header again and sets the scale. False when the stream no longer holds the planned picture.
bool begin(Session& s, std::FILE* stream, const Plan& plan)
{
    if (setjmp(s.err.jump))
        return false;
    jpeg_create_decompress(&s.cinfo);
    s.cinfo.progress = &s.progress;
    readFrom(s, stream);
    jpeg_read_header(&s.cinfo, TRUE);
    if (s.cinfo.image_width != JDIMENSION(plan.stored.width) || s.cinfo.image_height != JDIMENSION(plan.stored.height))
        return false;
    const bool cmyk = s.cinfo.jpeg_color_space == JCS_CMYK || s.cinfo.jpeg_color_space == JCS_YCCK;
    s.cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRX; // libjpeg-turbo sets the X byte to 255
    s.cinfo.scale_num = unsigned(plan.eighths);
    s.cinfo.scale_denom = 8;
    jpeg_calc_output_dimensions(&s.cinfo);
    return true;
}

// Decodes into the target. Stops at the first error, keeping the rows placed so far.
void run(Session& s, const Target& t)
{
    if (setjmp(s.err.jump))
        return;
    jpeg_start_decompress(&s.cinfo);
    const bool cmyk = s.cinfo.out_color_space == JCS_CMYK;
    const JDIMENSION width = s.cinfo.output_width, height = s.cinfo.output_height;
    JSAMPROW direct[kBand];
    JSAMPARRAY band = t.direct ? direct : (*s.cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&s.cinfo), JPOOL_IMAGE, width * 4, kBand);
    while (s.cinfo.output_scanline < height) {
        const JDIMENSION first = s.cinfo.output_scanline;
        const JDIMENSION wanted = std::min<JDIMENSION>(kBand, height - first);
        if (t.direct)
            for (JDIMENSION i = 0; i < wanted; ++i)
                direct[i] = reinterpret_cast<JSAMPROW>(t.pixels + size_t(first + i) * width);
        JDIMENSION got = 0;
        while (got < wanted) {
            const JDIMENSION n = jpeg_read_scanlines(&s.cinfo, band + got, wanted - got);
            if (n == 0)
                return;
            got += n;
        }
        if (cmyk)
            for (JDIMENSION i = 0; i < got; ++i)
                cmykToArgbInPlace(band[i], width);
        if (!t.direct)
            place(t, band, int(first), int(got));
        *t.rowsDone = int(first + got);
    }
    jpeg_finish_decompress(&s.cinfo);
}

// Makes the thinned rows from `row` on transparent.
void clearFrom(const Target& t, int row)
{
    for (int y = row; y < t.height; ++y)
        for (int x = 0; x < t.width; ++x)
            t.pixels[t.at.base + ptrdiff_t(y) * t.at.row + ptrdiff_t(x) * t.at.column] = 0;
}

} // namespace

Plan planFor(toolkit::Size stored, int orientation, toolkit::Size drawn)
{
    Plan plan;
    plan.stored = stored;
    plan.orientation = orientation;
    const toolkit::Size want = turnsSideways(orientation) ? toolkit::Size { drawn.height, drawn.width } : drawn;
    plan.eighths = jpegScaleEighths(stored, want);
    // One scale serves both sides: the side with room to spare keeps only every n-th pixel, so that a
    // panorama stretched over the screen costs no more than a few screens.
    const int64_t scaledWidth = (int64_t(stored.width) * plan.eighths + 7) / 8;
    const int64_t scaledHeight = (int64_t(stored.height) * plan.eighths + 7) / 8;
    plan.stepX = want.width > 0 ? int(std::max<int64_t>(1, scaledWidth / want.width)) : 1;
    plan.stepY = want.height > 0 ? int(std::max<int64_t>(1, scaledHeight / want.height)) : 1;
    return plan;
}

toolkit::Bitmap decode(std::FILE* stream, const Plan& plan, toolkit::PixelAllocator memory)
{
    auto session = std::make_unique<Session>();
    prepare(*session);
    std::unique_ptr<Session, void (*)(Session*)> ending(session.get(), [](Session* s) { jpeg_destroy_decompress(&s->cinfo); });
    if (!begin(*session, stream, plan))
        return {};
    const int width = int(session->cinfo.output_width) / plan.stepX;
    const int height = int(session->cinfo.output_height) / plan.stepY;
    if (width <= 0 || height <= 0)
        return {};
    const bool sideways = turnsSideways(plan.orientation);
    toolkit::Bitmap bitmap = toolkit::Bitmap::unfilled(sideways ? height : width, sideways ? width : height, std::move(memory));
    int rowsDone = 0;
    const Target target { bitmap.pixels.data(), placementFor(plan.orientation, width, height), width, height, plan.stepX, plan.stepY,
        plan.stepX == 1 && plan.stepY == 1 && (plan.orientation < 2 || plan.orientation > 8), &rowsDone };
    run(*session, target);
    clearFrom(target, (rowsDone + plan.stepY - 1) / plan.stepY);
    return bitmap;
}

} // namespace jpeg
} // namespace media
