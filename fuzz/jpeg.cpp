// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer: the JPEG header check and the decodes at first drawing, for a tiny picture element and for
// a full-HD screen (at full size for pictures up to that size, else reduced).
#include "media/jpeg.h"

#include <cstddef>
#include <cstdint>
#include <vector>

#include "media/byte_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try {
        auto graphic = media::loadJpeg(std::vector<uint8_t>(data, data + size));
        for (toolkit::Size drawn : { toolkit::Size { 31, 17 }, toolkit::Size { 1920, 1080 } }) {
            const auto& bitmap = graphic->pixelsFor(drawn);
            volatile uint32_t sink = bitmap.pixels.empty() ? 0 : bitmap.pixels.back();
            (void)sink;
        }
    } catch (const media::DecodeError&) {
    }
    return 0;
}
