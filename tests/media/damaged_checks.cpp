// SPDX-License-Identifier: GPL-3.0-or-later
#include "damaged_checks.h"

#include <gtest/gtest.h>

#include <cstring>

#include "allocation_probe.h"
#include "media/ani.h"
#include "media/bmp.h"
#include "media/byte_reader.h"
#include "media/cursor.h"
#include "media/jpeg.h"

namespace media_test {

void runCases(const std::vector<Case>& cases, size_t maxAllocation, const std::function<void(const Bytes&)>& decode)
{
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        resetLargestAllocation();
        try {
            decode(c.bytes);
        } catch (const media::DecodeError& e) {
            EXPECT_GT(std::strlen(e.what()), 10u);
        }
        EXPECT_LE(largestAllocation(), maxAllocation) << "allocated " << largestAllocation() << " bytes";
    }
}

const Decoder& bmpDecoder()
{
    static const Decoder decoder { ".bmp", 64u << 20, [](const Bytes& b) {
                                      auto bitmap = media::decodeBmp(b);
                                      ASSERT_EQ(bitmap.pixels.size(), size_t(bitmap.width) * size_t(bitmap.height));
                                  } };
    return decoder;
}

const Decoder& jpegDecoder()
{
    static const Decoder decoder { ".jpg", 8u << 20, [](const Bytes& b) {
                                      auto graphic = media::loadJpeg(b);
                                      const auto& bitmap = graphic->pixels();
                                      ASSERT_EQ(bitmap.width, graphic->size().width);
                                      ASSERT_EQ(bitmap.pixels.size(), size_t(bitmap.width) * size_t(bitmap.height));
                                  } };
    return decoder;
}

const Decoder& aniDecoder()
{
    static const Decoder decoder { ".ani", 1u << 20, [](const Bytes& b) {
                                      auto pointer = media::decodeAnimatedPointer(b);
                                      ASSERT_LE(pointer.images.size(), 256u);
                                      ASSERT_LE(pointer.steps.size(), 1024u);
                                      for (const auto& step : pointer.steps)
                                          ASSERT_LT(step.image, pointer.images.size());
                                  } };
    return decoder;
}

const Decoder& cursorDecoder()
{
    static const Decoder decoder { ".cur", 1u << 20, [](const Bytes& b) { media::decodeCursorImages(b); } };
    return decoder;
}

} // namespace media_test
