// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/bmp.h"

#include <algorithm>

#include "base/translation.h"
#include "media/byte_reader.h"
#include "media/dib.h"

namespace media {

toolkit::Bitmap decodeBmp(std::span<const uint8_t> file, toolkit::PixelAllocator memory)
{
    ByteReader r(file, N_("the bitmap file is cut short"));
    if (file.size() >= 2 && file[0] == 'B' && file[1] == 'A')
        throw DecodeError(_("OS/2 bitmap arrays are not supported"));
    if (file.empty())
        // TRANSLATORS: the reasons why a picture, sound or pointer file cannot be used, said after
        // "Cannot load picture "...": ". "The file" is that file, one the family may have chosen.
        throw DecodeError(_("the file is empty"));
    if (!r.tag("BM"))
        throw DecodeError(_("it is not a bitmap file (the \"BM\" signature is missing)"));
    r.skip(8); // file size and reserved words: often wrong, never needed
    const uint32_t pixelOffset = r.u32();
    const dib::Header h = dib::readHeader(r);

    // The colour table lies between the header (with its masks) and the pixels.
    const size_t paletteStart = r.position();
    size_t pixelStart = pixelOffset;
    if (pixelOffset == 0 || pixelOffset < paletteStart)
        pixelStart = paletteStart + size_t(dib::paletteEntries(h)) * (h.coreHeader() ? 3 : 4);
    if (pixelStart >= file.size())
        throw DecodeError(_("the bitmap's pixel data are missing"));
    std::vector<uint32_t> palette;
    if (h.bitCount <= 8)
        palette = dib::readPalette(r, h, dib::paletteEntries(h), pixelStart - paletteStart);
    return dib::decodePixels(h, palette, file.subspan(pixelStart), { .memory = std::move(memory) });
}

} // namespace media
