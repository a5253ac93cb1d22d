// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer: the BMP decoder.
#include "media/bmp.h"

#include <cstddef>
#include <cstdint>

#include "media/byte_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try {
        auto bitmap = media::decodeBmp({ data, size });
        volatile uint32_t sink = bitmap.pixels.empty() ? 0 : bitmap.pixels.back();
        (void)sink;
    } catch (const media::DecodeError&) {
    }
    return 0;
}
