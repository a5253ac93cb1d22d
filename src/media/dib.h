// SPDX-License-Identifier: GPL-3.0-or-later
// Device-independent bitmaps: the info header, colour table and pixel rows shared by BMP files and the
// images inside ICO/CUR files. Internal to media/.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "media/byte_reader.h"
#include "toolkit/bitmap.h"

namespace media::dib {

enum Compression : uint32_t { Rgb = 0, Rle8 = 1, Rle4 = 2, BitFields = 3, Jpeg = 4, Png = 5, AlphaBitFields = 6 };

struct Header {
    uint32_t headerSize = 0; // 12 (OS/2 core), 16 or 64 (OS/2 v2), 40, 52, 56, 108, 124
    int width = 0;
    int height = 0; // always positive; see topDown
    bool topDown = false;
    uint16_t bitCount = 0;
    uint32_t compression = Rgb;
    uint32_t colorsUsed = 0;
    uint32_t masks[4] = { 0, 0, 0, 0 }; // red, green, blue, alpha for BitFields and the default layouts
    bool coreHeader() const { return headerSize == 12; }
    bool os2v2() const { return headerSize == 16 || headerSize == 64; }
};

// Reads the info header (and the bit-field masks that follow a 40-byte header). `heightHolds2Images`
// is for icons, whose height counts the colour image and the mask. Checks sizes against the limits.
Header readHeader(ByteReader& r, bool heightHolds2Images = false);

// Reads up to `entries` colour-table entries (fewer when `available` bytes end first);
// returns 0xFFRRGGBB values.
std::vector<uint32_t> readPalette(ByteReader& r, const Header& h, uint32_t entries, size_t available);

// Number of colour-table entries the header asks for (0 for true-colour images).
uint32_t paletteEntries(const Header& h);

// Bytes in one stored row, padded to 4 bytes.
uint64_t rowBytes(int width, int bitCount);

struct PixelOptions {
    bool rgb32HasAlpha = false; // icons: the fourth byte of 32-bit BI_RGB pixels is alpha
    uint32_t undefinedColor = 0; // RLE pixels that the data skip over
    toolkit::PixelAllocator memory = {}; // where the picture is made
};

// Decodes the pixel data. Uncompressed data must hold every row (the last row's padding may be
// missing); RLE data that end early leave the rest undefined.
toolkit::Bitmap decodePixels(
    const Header& h, const std::vector<uint32_t>& palette, std::span<const uint8_t> data, const PixelOptions& options = {});

} // namespace media::dib
