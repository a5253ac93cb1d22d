// SPDX-License-Identifier: GPL-3.0-or-later
// Inputs that once broke a decoder (found by the fuzz targets), kept in tests/data/malformed/. Each goes
// through the decoder its extension names (all of them for other names).
#include <gtest/gtest.h>

#include <filesystem>

#include "base/ascii.h"
#include "damaged_checks.h"
#include "media/byte_reader.h"
#include "media/jpeg.h"
#include "test_support.h"

namespace {

using namespace media_test;

// Each file goes through the checks of the damaged files made in damaged_test.cpp: refused with a
// reason or decoded whole, within the memory a file of its kind can need.
TEST(MalformedRegressions, EachIsRefusedWithAReasonOrDecodedWithinItsMemory)
{
    std::filesystem::path dir = HENNIX_MALFORMED_DIR;
    if (!std::filesystem::is_directory(dir))
        GTEST_SKIP() << "no " << dir;
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (!entry.is_regular_file() || entry.path().filename() == "README.md")
            continue;
        ++files;
        const std::string name = entry.path().filename().string();
        const std::vector<Case> file = { { name, readFile(entry.path().string()) } };
        bool known = false;
        for (const Decoder* decoder : { &bmpDecoder(), &jpegDecoder(), &aniDecoder(), &cursorDecoder() })
            if (ascii::endsWithIgnoringCase(name, decoder->extension)) {
                known = true;
                runCases(file, decoder->maxAllocation, decoder->decode);
            }
        // Wave files are SDL's to load: tests/sdl/wave_decode_test.cpp gives it every file.
        if (ascii::endsWithIgnoringCase(name, ".wav"))
            known = true;
        // A file named for no decoder goes through them all.
        if (!known)
            for (const Decoder* decoder : { &bmpDecoder(), &jpegDecoder(), &aniDecoder(), &cursorDecoder() })
                runCases(file, decoder->maxAllocation, decoder->decode);
    }
    EXPECT_GT(files, 0);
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
