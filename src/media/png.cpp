// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/png.h"

#include <png.h>

#include <bit>
#include <csetjmp>
#include <cstring>
#include <string>
#include <vector>

#include "base/translation.h"
#include "media/byte_reader.h"

namespace media {
namespace {

static_assert(std::endian::native == std::endian::little, "BGRA bytes are 0xAARRGGBB words");

struct Source {
    std::span<const uint8_t> data;
    size_t at = 0;
    char message[200] = "";
};

void readBytes(png_structp png, png_bytep out, size_t length)
{
    auto* source = static_cast<Source*>(png_get_io_ptr(png));
    if (length > source->data.size() - source->at)
        png_error(png, _("the image is cut short"));
    std::memcpy(out, source->data.data() + source->at, length);
    source->at += length;
}

void keepError(png_structp png, png_const_charp message)
{
    auto* source = static_cast<Source*>(png_get_error_ptr(png));
    std::snprintf(source->message, sizeof source->message, "%s", message);
    png_longjmp(png, 1);
}

void ignoreWarning(png_structp, png_const_charp) {}

// Returns false with source.message set when libpng stops on an error. No C++ object with a destructor
// lives in this frame or between it and libpng, so that the jump back over them leaves nothing behind;
// the caller's bitmap and row table are made before and only filled here.
bool readPixels(png_structp png, png_infop info, Source& source, int maxSide, toolkit::Bitmap& bitmap, std::vector<png_bytep>& rows,
                bool& tooLarge)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_read_fn(png, &source, readBytes);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
    if (width > png_uint_32(maxSide) || height > png_uint_32(maxSide)) {
        tooLarge = true;
        return false;
    }
    // Every colour type and depth to 8-bit BGRA, as stored: no gamma or significant-bit scaling.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_bgr(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != size_t(width) * 4)
        png_error(png, _("unexpected pixel layout"));
    bitmap = toolkit::Bitmap::unfilled(int(width), int(height));
    rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y)
        rows[y] = reinterpret_cast<png_bytep>(bitmap.pixels.data() + size_t(y) * width);
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    return true;
}

} // namespace

toolkit::Bitmap decodePng(std::span<const uint8_t> data, int maxSide)
{
    Source source { data };
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &source, keepError, ignoreWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        throw DecodeError(_("there is not enough memory for the PNG image"));
    }
    // No text, colour profile or other extra chunk may take more than a megabyte.
    png_set_chunk_malloc_max(png, 1u << 20);
    toolkit::Bitmap bitmap;
    std::vector<png_bytep> rows;
    bool tooLarge = false;
    const bool read = readPixels(png, info, source, maxSide, bitmap, rows, tooLarge);
    png_destroy_read_struct(&png, &info, nullptr);
    if (tooLarge)
        throw DecodeError(formatText(_("the PNG image is larger than %s pixels"), { std::to_string(maxSide) }));
    if (!read)
        // TRANSLATORS: %s is libpng's own message, in English, or the one just above.
        throw DecodeError(formatText(_("the PNG image is damaged (%s)"), { source.message }));
    return bitmap;
}

} // namespace media
