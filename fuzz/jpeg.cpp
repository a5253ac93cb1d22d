// libFuzzer: the JPEG header check and the decode at first drawing.
#include "media/jpeg.h"

#include <cstddef>
#include <cstdint>
#include <vector>

#include "media/byte_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try {
        auto graphic = media::loadJpeg(std::vector<uint8_t>(data, data + size));
        const auto& bitmap = graphic->pixels();
        volatile uint32_t sink = bitmap.pixels.empty() ? 0 : bitmap.pixels.back();
        (void)sink;
    } catch (const media::DecodeError&) {
    }
    return 0;
}
