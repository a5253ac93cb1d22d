// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/dib.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>

#include "base/translation.h"
#include "media/limits.h"

namespace media::dib {
namespace {

bool knownHeaderSize(uint32_t size)
{
    switch (size) {
    case 12:
    case 16:
    case 40:
    case 52:
    case 56:
    case 64:
    case 108:
    case 124:
        return true;
    default:
        return false;
    }
}

// One colour channel described by a bit mask, scaled to 0..255 (full range: a 5-bit 31 becomes 255).
struct Channel {
    uint32_t mask = 0;
    int shift = 0;
    uint64_t max = 0;

    explicit Channel(uint32_t m)
        : mask(m)
    {
        if (mask != 0) {
            shift = std::countr_zero(mask);
            max = mask >> shift;
        }
    }
    uint32_t operator()(uint32_t pixel) const
    {
        if (max == 0)
            return 0;
        uint64_t v = (pixel & mask) >> shift;
        return static_cast<uint32_t>((v * 255 + max / 2) / max);
    }
};

} // namespace

uint64_t rowBytes(int width, int bitCount)
{
    return (uint64_t(width) * uint64_t(bitCount) + 31) / 32 * 4;
}

uint32_t paletteEntries(const Header& h)
{
    if (h.bitCount > 8)
        return 0;
    uint32_t full = 1u << h.bitCount;
    if (h.colorsUsed == 0 || h.colorsUsed > full)
        return full;
    return h.colorsUsed;
}

Header readHeader(ByteReader& r, bool heightHolds2Images)
{
    size_t start = r.position();
    Header h;
    h.headerSize = r.u32();
    if (!knownHeaderSize(h.headerSize))
        throw DecodeError(formatText(_("the bitmap header is damaged (unknown header size %s)"), { std::to_string(h.headerSize) }));
    if (!r.has(h.headerSize - 4))
        throw DecodeError(_("the bitmap header is cut short"));
    int64_t width = 0, height = 0;
    if (h.coreHeader()) {
        width = r.u16();
        height = r.u16();
        r.u16(); // planes
        h.bitCount = r.u16();
    } else {
        width = r.i32();
        height = r.i32();
        r.u16(); // planes: ignored, as most readers do
        h.bitCount = r.u16();
        if (h.headerSize >= 40) {
            h.compression = r.u32();
            r.skip(12); // image size, densities
            h.colorsUsed = r.u32();
            r.u32(); // important colours
        }
        if (h.headerSize >= 52 && !h.os2v2()) {
            h.masks[0] = r.u32();
            h.masks[1] = r.u32();
            h.masks[2] = r.u32();
        }
        if (h.headerSize >= 56 && !h.os2v2())
            h.masks[3] = r.u32();
    }
    r.seek(start + h.headerSize);

    if (h.os2v2() && h.compression == 3)
        throw DecodeError(_("OS/2 Huffman-compressed bitmaps are not supported"));
    if (h.os2v2() && h.compression == 4)
        throw DecodeError(_("OS/2 RLE24-compressed bitmaps are not supported"));
    if (h.compression == Jpeg || h.compression == Png)
        throw DecodeError(_("bitmaps that hold JPEG or PNG data are not supported"));

    switch (h.bitCount) {
    case 1:
    case 2:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
        break;
    case 64:
        throw DecodeError(_("64-bit bitmaps are not supported"));
    default:
        throw DecodeError(formatText(_("the bitmap header is damaged (%s bits per pixel)"), { std::to_string(h.bitCount) }));
    }
    switch (h.compression) {
    case Rgb:
        break;
    case Rle8:
        if (h.bitCount != 8)
            throw DecodeError(_("the bitmap header is damaged (RLE8 needs 8 bits per pixel)"));
        break;
    case Rle4:
        if (h.bitCount != 4)
            throw DecodeError(_("the bitmap header is damaged (RLE4 needs 4 bits per pixel)"));
        break;
    case BitFields:
    case AlphaBitFields:
        if (h.bitCount != 16 && h.bitCount != 32)
            throw DecodeError(_("the bitmap header is damaged (bit fields need 16 or 32 bits per pixel)"));
        if (h.headerSize == 40) {
            h.masks[0] = r.u32();
            h.masks[1] = r.u32();
            h.masks[2] = r.u32();
            if (h.compression == AlphaBitFields)
                h.masks[3] = r.u32();
        }
        break;
    default:
        throw DecodeError(formatText(_("the bitmap's compression %s is unknown"), { std::to_string(h.compression) }));
    }
    if (h.compression == Rgb) {
        if (h.bitCount == 16) {
            h.masks[0] = 0x7C00, h.masks[1] = 0x03E0, h.masks[2] = 0x001F, h.masks[3] = 0;
        } else if (h.bitCount >= 24) {
            h.masks[0] = 0xFF0000, h.masks[1] = 0xFF00, h.masks[2] = 0xFF, h.masks[3] = 0;
        }
    }

    if (width <= 0)
        throw DecodeError(formatText(_("the bitmap's width %s is invalid"), { std::to_string(width) }));
    if (height < 0) {
        h.topDown = true;
        height = -height;
    }
    if (heightHolds2Images)
        height /= 2;
    if (height == 0)
        throw DecodeError(_("the bitmap's height is 0"));
    if (width > limits::kMaxPictureSide || height > limits::kMaxPictureSide
        || uint64_t(width) * uint64_t(height) > limits::kMaxPicturePixels)
        throw DecodeError(formatText(_("the bitmap is too large (%1$s x %2$s pixels)"), { std::to_string(width), std::to_string(height) }));
    h.width = int(width);
    h.height = int(height);
    return h;
}

std::vector<uint32_t> readPalette(ByteReader& r, const Header& h, uint32_t entries, size_t available)
{
    size_t entrySize = h.coreHeader() ? 3 : 4;
    available = std::min(available, r.remaining());
    entries = uint32_t(std::min<size_t>(entries, available / entrySize));
    std::vector<uint32_t> palette;
    palette.reserve(entries);
    for (uint32_t i = 0; i < entries; ++i) {
        auto e = r.bytes(entrySize);
        palette.push_back(toolkit::rgb(e[2], e[1], e[0]));
    }
    return palette;
}

namespace {

toolkit::Bitmap decodeRle(const Header& h, const std::vector<uint32_t>& pal, std::span<const uint8_t> d, const PixelOptions& options)
{
    toolkit::Bitmap out(h.width, h.height, options.undefinedColor, options.memory);
    const bool rle8 = h.compression == Rle8;
    const int w = h.width, hgt = h.height;
    int x = 0, row = 0; // row counts in file order
    auto put = [&](uint8_t index) {
        if (x < w)
            out.at(x, h.topDown ? row : hgt - 1 - row) = pal[index];
        ++x;
    };
    size_t i = 0, n = d.size();
    while (i + 1 < n && row < hgt) {
        uint8_t a = d[i], b = d[i + 1];
        i += 2;
        if (a > 0) {
            int count = std::min<int>(a, std::max(0, w - x));
            for (int k = 0; k < count; ++k)
                put(rle8 ? b : (k & 1 ? b & 15 : b >> 4));
            x = std::min(w, x + (a - count));
        } else if (b == 0) {
            x = 0;
            ++row;
        } else if (b == 1) {
            break;
        } else if (b == 2) {
            if (i + 1 >= n)
                break;
            x = std::min(w, x + d[i]);
            row += d[i + 1];
            i += 2;
        } else {
            size_t bytes = rle8 ? b : (b + 1u) / 2;
            if (i + bytes > n)
                break;
            for (int k = 0; k < b && x < w; ++k)
                put(rle8 ? d[i + k] : (k & 1 ? d[i + k / 2] & 15 : d[i + k / 2] >> 4));
            x = std::min(w, x);
            i += (bytes + 1) & ~size_t(1);
        }
    }
    return out;
}

} // namespace

toolkit::Bitmap decodePixels(
    const Header& h, const std::vector<uint32_t>& palette, std::span<const uint8_t> data, const PixelOptions& options)
{
    // Indexes beyond the colour table show black.
    std::vector<uint32_t> pal(palette.begin(), palette.begin() + std::min<size_t>(palette.size(), 256));
    if (h.bitCount <= 8 && pal.empty())
        throw DecodeError(_("the bitmap's colour table is missing"));
    pal.resize(256, 0xFF000000u);

    if (h.compression == Rle8 || h.compression == Rle4)
        return decodeRle(h, pal, data, options);

    const uint64_t stride = rowBytes(h.width, h.bitCount);
    const uint64_t lastRow = (uint64_t(h.width) * h.bitCount + 7) / 8;
    if (data.size() < stride * uint64_t(h.height - 1) + lastRow)
        throw DecodeError(_("the bitmap's pixel data are cut short"));

    // Every pixel of every row is written below.
    toolkit::Bitmap out = toolkit::Bitmap::unfilled(h.width, h.height, options.memory);
    const Channel red(h.masks[0]), green(h.masks[1]), blue(h.masks[2]), alpha(h.masks[3]);
    const bool hasAlpha = h.masks[3] != 0 || (options.rgb32HasAlpha && h.bitCount == 32 && h.compression == Rgb);
    bool anyAlpha = false;
    for (int row = 0; row < h.height; ++row) {
        const uint8_t* src = data.data() + stride * uint64_t(row);
        uint32_t* dst = &out.at(0, h.topDown ? row : h.height - 1 - row);
        switch (h.bitCount) {
        case 1:
        case 2:
        case 4:
        case 8: {
            const int bits = h.bitCount, perByte = 8 / bits, valueMask = (1 << bits) - 1;
            for (int x = 0; x < h.width; ++x) {
                int shift = 8 - bits * (x % perByte + 1);
                dst[x] = pal[(src[x / perByte] >> shift) & valueMask];
            }
            break;
        }
        case 24: {
            // Four pixels from three little-endian words (blue, green, red, blue, ...) at a time: a
            // screen-sized background is two million of them.
            int x = 0;
            for (; std::endian::native == std::endian::little && x + 4 <= h.width; x += 4) {
                uint32_t w[3];
                std::memcpy(w, src + 3 * x, sizeof w);
                dst[x] = 0xFF000000u | (w[0] & 0xFFFFFFu);
                dst[x + 1] = 0xFF000000u | w[0] >> 24 | (w[1] & 0xFFFFu) << 8;
                dst[x + 2] = 0xFF000000u | w[1] >> 16 | (w[2] & 0xFFu) << 16;
                dst[x + 3] = 0xFF000000u | w[2] >> 8;
            }
            for (; x < h.width; ++x)
                dst[x] = toolkit::rgb(src[3 * x + 2], src[3 * x + 1], src[3 * x]);
            break;
        }
        case 16:
        case 32: {
            const int bytes = h.bitCount / 8;
            const bool plain = h.bitCount == 32 && h.masks[0] == 0xFF0000 && h.masks[1] == 0xFF00 && h.masks[2] == 0xFF;
            for (int x = 0; x < h.width; ++x) {
                const uint8_t* p = src + bytes * x;
                uint32_t v = bytes == 2 ? uint32_t(p[0] | p[1] << 8)
                                        : uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
                uint32_t a = 255;
                if (options.rgb32HasAlpha && h.compression == Rgb && bytes == 4)
                    a = p[3];
                else if (h.masks[3] != 0)
                    a = alpha(v);
                anyAlpha = anyAlpha || (hasAlpha && a != 0);
                uint32_t rgbPart = plain ? (v & 0xFFFFFF) : (red(v) << 16 | green(v) << 8 | blue(v));
                dst[x] = a << 24 | rgbPart;
            }
            break;
        }
        }
    }
    // An alpha channel that is 0 everywhere was never meant as one (for icons the AND mask decides instead).
    if (hasAlpha && !anyAlpha && !options.rgb32HasAlpha)
        for (auto& p : out.pixels)
            p |= 0xFF000000u;
    return out;
}

} // namespace media::dib
