// libFuzzer: the wave file check.
#include "media/wave.h"

#include <cstddef>
#include <cstdint>

#include "media/byte_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try {
        auto info = media::parseWave({ data, size });
        if (info.dataOffset + info.dataBytes > size)
            __builtin_trap(); // the data must lie within the file
    } catch (const media::DecodeError&) {
    }
    return 0;
}
