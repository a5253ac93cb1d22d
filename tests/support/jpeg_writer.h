// SPDX-License-Identifier: GPL-3.0-or-later
// JPEG files made on the spot for tests and benchmarks, with libjpeg: any size, baseline or
// progressive, and an Exif orientation of either byte order.
#pragma once

#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <vector>

#include <jpeglib.h>

namespace test_jpeg {

struct Options {
    int quality = 90;
    bool progressive = false;
    bool fullColour = false; // 4:4:4 instead of the usual 4:2:0
    int orientation = 0; // 1 to 8 writes an Exif segment holding it; anything else writes none
    bool bigEndianExif = false;
};

// 0xRRGGBB of the pixel (x, y).
using Painter = std::function<uint32_t(int x, int y)>;

// The Exif segment data (after the APP1 marker and length) holding one orientation tag in IFD0.
inline std::vector<uint8_t> exifSegment(int orientation, bool bigEndian)
{
    std::vector<uint8_t> e = { 'E', 'x', 'i', 'f', 0, 0 };
    auto u16 = [&](unsigned v) {
        if (bigEndian)
            e.insert(e.end(), { uint8_t(v >> 8), uint8_t(v) });
        else
            e.insert(e.end(), { uint8_t(v), uint8_t(v >> 8) });
    };
    auto u32 = [&](unsigned v) {
        if (bigEndian) {
            u16(v >> 16);
            u16(v & 0xFFFF);
        } else {
            u16(v & 0xFFFF);
            u16(v >> 16);
        }
    };
    e.insert(e.end(), bigEndian ? std::initializer_list<uint8_t> { 'M', 'M' } : std::initializer_list<uint8_t> { 'I', 'I' });
    u16(42);
    u32(8); // IFD0 right after the header
    u16(2); // entries
    u16(0x010F); // Make, ASCII, 4 bytes in place
    u16(2);
    u32(4);
    e.insert(e.end(), { 'H', 'e', 'n', 0 });
    u16(0x0112); // Orientation, SHORT, 1
    u16(3);
    u32(1);
    u16(unsigned(orientation));
    u16(0);
    u32(0); // no further IFD
    return e;
}

inline std::vector<uint8_t> makeJpeg(int width, int height, const Painter& paint, const Options& options = {})
{
    jpeg_compress_struct c {};
    jpeg_error_mgr err {};
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &out, &size);
    c.image_width = JDIMENSION(width);
    c.image_height = JDIMENSION(height);
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, options.quality, TRUE);
    if (options.fullColour)
        c.comp_info[0].h_samp_factor = c.comp_info[0].v_samp_factor = 1;
    if (options.progressive)
        jpeg_simple_progression(&c);
    jpeg_start_compress(&c, TRUE);
    if (options.orientation >= 1 && options.orientation <= 8) {
        const auto exif = exifSegment(options.orientation, options.bigEndianExif);
        jpeg_write_marker(&c, JPEG_APP0 + 1, exif.data(), unsigned(exif.size()));
    }
    std::vector<uint8_t> row(size_t(width) * 3);
    while (c.next_scanline < c.image_height) {
        const int y = int(c.next_scanline);
        for (int x = 0; x < width; ++x) {
            const uint32_t rgb = paint(x, y);
            row[3 * size_t(x)] = uint8_t(rgb >> 16);
            row[3 * size_t(x) + 1] = uint8_t(rgb >> 8);
            row[3 * size_t(x) + 2] = uint8_t(rgb);
        }
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    std::vector<uint8_t> bytes(out, out + size);
    std::free(out);
    return bytes;
}

// A photo-like picture: smooth gradients, squares and a little noise, so that it compresses as a
// camera's picture does rather than as a flat colour.
inline Painter photoLike(int width, int height)
{
    return [width, height, noise = uint32_t(12345)](int x, int y) mutable {
        noise = noise * 1103515245 + 12345;
        const int n = int(noise >> 28);
        const uint32_t r = uint32_t((int64_t(x) * 255 / width + n) & 255);
        const uint32_t g = uint32_t((int64_t(y) * 255 / height + ((x / 40 + y / 40) % 2) * 40) & 255);
        const uint32_t b = uint32_t(((x + y) / 16 % 256 + n) & 255);
        return r << 16 | g << 8 | b;
    };
}

} // namespace test_jpeg
