// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer: the animated pointer (.ani) and cursor (.cur/.ico) decoders.
#include "media/ani.h"

#include <cstddef>
#include <cstdint>

#include "media/byte_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try {
        auto pointer = media::decodeAnimatedPointer({ data, size });
        for (const auto& step : pointer.steps)
            if (step.image >= pointer.images.size())
                __builtin_trap(); // every step shows an existing frame
    } catch (const media::DecodeError&) {
    }
    return 0;
}
