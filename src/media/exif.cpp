// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/exif.h"

#include "media/byte_reader.h"

namespace media {

int exifOrientation(std::span<const uint8_t> segment)
{
    constexpr uint16_t kOrientationTag = 0x0112;
    constexpr uint16_t kShort = 3;
    try {
        ByteReader exif(segment);
        if (!exif.tag("Exif") || exif.u8() != 0 || exif.u8() != 0)
            return 1;
        // Offsets inside the TIFF structure count from its own start.
        ByteReader tiff(exif.rest());
        const bool bigEndian = tiff.tag("MM");
        if (!bigEndian && !tiff.tag("II"))
            return 1;
        auto u16 = [&] { return bigEndian ? tiff.u16be() : tiff.u16(); };
        auto u32 = [&] { return bigEndian ? tiff.u32be() : tiff.u32(); };
        if (u16() != 42)
            return 1;
        tiff.seek(u32());
        const int entries = u16();
        for (int i = 0; i < entries; ++i) {
            const uint16_t tag = u16();
            const uint16_t type = u16();
            const uint32_t count = u32();
            if (tag != kOrientationTag) {
                tiff.skip(4);
                continue;
            }
            // A single SHORT sits in the first two bytes of the entry's value field.
            const uint16_t value = u16();
            return type == kShort && count == 1 && value >= 1 && value <= 8 ? value : 1;
        }
    } catch (const DecodeError&) {
    }
    return 1;
}

} // namespace media
