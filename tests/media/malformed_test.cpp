// SPDX-License-Identifier: GPL-3.0-or-later
// Inputs that once broke a decoder (found by the fuzz targets), kept in tests/data/malformed/. Each goes
// through the decoder its extension names (all of them for other names): none may crash.
#include <gtest/gtest.h>

#include <filesystem>

#include "base/ascii.h"
#include "media/ani.h"
#include "media/bmp.h"
#include "media/byte_reader.h"
#include "media/jpeg.h"
#include "platform/sdl/sound_decode.h"
#include "test_support.h"

namespace {

template <typename Decode> void survive(Decode decode)
{
    try {
        decode();
    } catch (const media::DecodeError&) {
    }
}

TEST(MalformedRegressions, NoneCrashes)
{
    std::filesystem::path dir = HENNIX_MALFORMED_DIR;
    if (!std::filesystem::is_directory(dir))
        GTEST_SKIP() << "no " << dir;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (!entry.is_regular_file() || entry.path().filename() == "README.md")
            continue;
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        const auto bytes = media_test::readFile(entry.path().string());
        const bool any = !ascii::endsWithIgnoringCase(name, ".bmp") && !ascii::endsWithIgnoringCase(name, ".jpg")
            && !ascii::endsWithIgnoringCase(name, ".wav") && !ascii::endsWithIgnoringCase(name, ".ani");
        if (any || ascii::endsWithIgnoringCase(name, ".bmp"))
            survive([&] { media::decodeBmp(bytes); });
        if (any || ascii::endsWithIgnoringCase(name, ".jpg"))
            survive([&] { media::loadJpeg(bytes)->pixels(); });
        if (any || ascii::endsWithIgnoringCase(name, ".wav"))
            platform::decodeWave(bytes.data(), bytes.size());
        if (any || ascii::endsWithIgnoringCase(name, ".ani"))
            survive([&] { media::decodeAnimatedPointer(bytes); });
    }
}

} // namespace

namespace {

// fuzz_jpeg: a frame header naming quantization table 4 (of 0 to 3) was looked up out of bounds.
TEST(MalformedRegressions, QuantizationTableNumberBeyondTheTablesIsRejected)
{
    auto bytes = media_test::readFile(std::string(HENNIX_MALFORMED_DIR) + "/jpeg-quant-table-index-4.jpg");
    EXPECT_THROW(media::loadJpeg(bytes), media::DecodeError);
}

} // namespace
