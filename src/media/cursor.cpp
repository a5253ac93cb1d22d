// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/cursor.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "base/translation.h"
#include "media/byte_reader.h"
#include "media/dib.h"
#include "media/limits.h"
#include "media/png.h"

namespace media {
namespace {

constexpr uint16_t kMaxEntries = 256;

struct Entry {
    int width = 0; // from the directory; 0 there means 256
    int height = 0;
    int hotX = 0;
    int hotY = 0;
    std::span<const uint8_t> data;
};

std::vector<Entry> readDirectory(std::span<const uint8_t> file)
{
    ByteReader r(file, N_("the cursor file is cut short"));
    if (file.empty())
        throw DecodeError(_("the file is empty"));
    uint16_t reserved = r.u16(), type = r.u16(), count = r.u16();
    if (reserved != 0 || (type != 1 && type != 2))
        throw DecodeError(_("it is not a cursor or icon file"));
    if (count == 0)
        throw DecodeError(_("the cursor file holds no image"));
    if (count > kMaxEntries || !r.has(size_t(count) * 16))
        throw DecodeError(_("the cursor file's directory is damaged"));
    std::vector<Entry> entries;
    for (uint16_t i = 0; i < count; ++i) {
        Entry e;
        e.width = r.u8();
        e.height = r.u8();
        r.u16(); // colour count, reserved
        uint16_t planesOrHotX = r.u16(), bitsOrHotY = r.u16();
        uint32_t size = r.u32();
        uint32_t offset = r.u32();
        if (e.width == 0)
            e.width = 256;
        if (e.height == 0)
            e.height = 256;
        if (type == 2) {
            e.hotX = planesOrHotX;
            e.hotY = bitsOrHotY;
        }
        if (offset < 6 + size_t(count) * 16 || offset >= file.size())
            throw DecodeError(_("a cursor image lies outside the file"));
        // The stored size is sometimes wrong; the image's own header says how much it needs.
        (void)size;
        e.data = file.subspan(offset);
        entries.push_back(e);
    }
    return entries;
}

void checkSize(int width, int height)
{
    if (width < 1 || height < 1 || width > limits::kMaxPointerSide || height > limits::kMaxPointerSide)
        throw DecodeError(formatText(_("a cursor image is larger than %s pixels"), { std::to_string(limits::kMaxPointerSide) }));
}

platform::PointerImage decodePngImage(std::span<const uint8_t> data)
{
    const toolkit::Bitmap bitmap = decodePng(data, limits::kMaxPointerSide);
    platform::PointerImage image;
    image.width = bitmap.width;
    image.height = bitmap.height;
    image.pixels.assign(bitmap.pixels.begin(), bitmap.pixels.end());
    return image;
}

platform::PointerImage decodeDibImage(std::span<const uint8_t> data)
{
    ByteReader r(data, N_("a cursor image is cut short"));
    const dib::Header h = dib::readHeader(r, true);
    checkSize(h.width, h.height);
    if (h.compression != dib::Rgb && h.compression != dib::BitFields)
        throw DecodeError(_("a cursor image is compressed"));
    std::vector<uint32_t> palette;
    if (h.bitCount <= 8)
        palette = dib::readPalette(r, h, dib::paletteEntries(h), r.remaining());
    const uint64_t colourBytes = dib::rowBytes(h.width, h.bitCount) * uint64_t(h.height);
    auto colour = r.bytesUpTo(size_t(colourBytes));
    dib::PixelOptions options;
    options.rgb32HasAlpha = true;
    toolkit::Bitmap bitmap = dib::decodePixels(h, palette, colour, options);

    bool anyAlpha = false;
    if (h.bitCount == 32)
        for (uint32_t p : bitmap.pixels)
            anyAlpha = anyAlpha || (p >> 24) != 0;
    if (!anyAlpha) {
        // The AND mask: 1 = transparent. Where it is 1 and the colour is not black, Windows inverts the
        // screen; we show such pixels as opaque black so that they stay visible.
        const uint64_t maskStride = dib::rowBytes(h.width, 1);
        const bool haveMask = r.has(size_t(maskStride * uint64_t(h.height)));
        auto mask = haveMask ? r.bytes(size_t(maskStride * uint64_t(h.height))) : std::span<const uint8_t>();
        for (int row = 0; row < h.height; ++row) {
            int y = h.topDown ? row : h.height - 1 - row;
            for (int x = 0; x < h.width; ++x) {
                uint32_t& p = bitmap.at(x, y);
                bool transparent = haveMask && (mask[size_t(maskStride) * row + x / 8] >> (7 - x % 8) & 1);
                if (!transparent)
                    p |= 0xFF000000u;
                else
                    p = (p & 0xFFFFFF) != 0 ? 0xFF000000u : 0;
            }
        }
    }
    platform::PointerImage image;
    image.width = bitmap.width;
    image.height = bitmap.height;
    image.pixels.assign(bitmap.pixels.begin(), bitmap.pixels.end());
    return image;
}

platform::PointerImage decodeEntry(const Entry& e)
{
    static const uint8_t pngSignature[8] = { 0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A };
    platform::PointerImage image
        = e.data.size() >= 8 && std::equal(pngSignature, pngSignature + 8, e.data.begin()) ? decodePngImage(e.data) : decodeDibImage(e.data);
    image.hotX = std::min(e.hotX, image.width - 1);
    image.hotY = std::min(e.hotY, image.height - 1);
    return image;
}

} // namespace

std::vector<platform::PointerImage> decodeCursorImages(std::span<const uint8_t> file)
{
    std::vector<platform::PointerImage> images;
    for (const Entry& e : readDirectory(file))
        images.push_back(decodeEntry(e));
    return images;
}

platform::PointerImage decodeCursor(std::span<const uint8_t> file)
{
    auto entries = readDirectory(file);
    size_t best = 0;
    int bestDistance = 1 << 30;
    for (size_t i = 0; i < entries.size(); ++i) {
        int distance = std::abs(entries[i].width - 32) + std::abs(entries[i].height - 32);
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return decodeEntry(entries[best]);
}

} // namespace media
