// SPDX-License-Identifier: GPL-3.0-or-later
// Every animated pointer and cursor file of the corpus against MANIFEST.tsv (the wave files are
// SDL's to load: tests/sdl/wave_decode_test.cpp).
#include <gtest/gtest.h>

#include "media/ani.h"
#include "media/byte_reader.h"
#include "media/cursor.h"
#include "test_support.h"

namespace {

using namespace media_test;

uint32_t jiffiesMs(uint32_t jiffies)
{
    return (jiffies * 1000 + 30) / 60;
}

TEST(CorpusAni, ValidFilesGiveFramesStepsAndRates)
{
    for (const auto& row : rowsUnder("ani/valid/")) {
        SCOPED_TRACE(row.path);
        media::AniDetails details;
        platform::AnimatedPointer pointer;
        ASSERT_NO_THROW(pointer = media::decodeAnimatedPointer(readFile(corpusDir() + "/" + row.path), &details));
        auto p = properties(row.properties);
        EXPECT_EQ(std::to_string(details.frames), p["frames"]);
        EXPECT_EQ(std::to_string(details.steps), p["steps"]);
        EXPECT_EQ(std::to_string(details.defaultJiffies), p["jiffies"]);
        EXPECT_EQ(std::to_string(details.flags), p["flags"]);
        EXPECT_EQ(std::to_string(pointer.images.size()), p["frames"]);
        EXPECT_EQ(std::to_string(pointer.steps.size()), p["steps"]);
        for (const auto& image : pointer.images) {
            EXPECT_EQ(image.width, 32) << "the size closest to 32 x 32";
            EXPECT_EQ(image.height, 32);
            EXPECT_EQ(image.pixels.size(), 32u * 32u);
            EXPECT_LT(image.hotX, 32);
            EXPECT_LT(image.hotY, 32);
        }
        for (size_t i = 0; i < pointer.steps.size(); ++i) {
            uint32_t jiffies = i < details.rates.size() ? details.rates[i] : details.defaultJiffies;
            EXPECT_EQ(pointer.steps[i].durationMs, jiffiesMs(jiffies));
            EXPECT_LT(pointer.steps[i].image, pointer.images.size());
            if (!details.sequence.empty()) {
                EXPECT_EQ(pointer.steps[i].image, details.sequence[i]);
            }
        }
    }
}

TEST(CorpusAni, RateOverridesTheDefaultAndSeqMayFollowTheFrames)
{
    media::AniDetails yaruDetails;
    auto yaru = media::decodeAnimatedPointer(readFile(corpusDir() + "/ani/valid/yaru-busy.ani"), &yaruDetails);
    EXPECT_EQ(yaruDetails.defaultJiffies, 10u);
    ASSERT_EQ(yaru.steps.size(), 60u);
    EXPECT_EQ(yaru.steps[0].durationMs, 17u) << "1 jiffy from the rate chunk";
    auto layan = media::decodeAnimatedPointer(readFile(corpusDir() + "/ani/valid/layan-busy.ani"));
    EXPECT_EQ(layan.steps.size(), 24u);
    EXPECT_EQ(layan.steps[0].durationMs, 100u);
}

TEST(CorpusAni, InvalidFilesAreRejectedAndQuestionableOnesNeverCrash)
{
    for (const auto& row : rowsUnder("ani/")) {
        if (row.expected == "valid")
            continue;
        SCOPED_TRACE(row.path);
        try {
            auto pointer = media::decodeAnimatedPointer(readFile(corpusDir() + "/" + row.path));
            EXPECT_NE(row.expected, "invalid") << "accepted";
            EXPECT_FALSE(pointer.images.empty());
            for (const auto& step : pointer.steps)
                EXPECT_LT(step.image, pointer.images.size());
        } catch (const media::DecodeError& e) {
            EXPECT_GT(std::string(e.what()).size(), 10u);
        }
    }
}

TEST(CorpusAni, KdeFileWithWrongChunkSizesMatchesItsReferences)
{
    auto pointer = media::decodeAnimatedPointer(readFile(corpusDir() + "/ani/questionable/kde-kimageformats-test.ani"));
    ASSERT_EQ(pointer.images.size(), 3u);
    ASSERT_EQ(pointer.steps.size(), 4u);
    const uint32_t expectedImages[] = { 0, 1, 2, 1 };
    const uint32_t expectedJiffies[] = { 10, 20, 10, 10 };
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(pointer.steps[i].image, expectedImages[i]);
        EXPECT_EQ(pointer.steps[i].durationMs, jiffiesMs(expectedJiffies[i]));
    }
    for (int frame = 0; frame < 3; ++frame) {
        auto ref = loadReference(corpusDir() + "/ani/ref/kde-kimageformats-test_" + std::to_string(frame + 1) + ".png");
        ASSERT_TRUE(ref);
        const auto& image = pointer.images[size_t(frame)];
        toolkit::Bitmap actual(image.width, image.height);
        actual.pixels.assign(image.pixels.begin(), image.pixels.end());
        auto mismatch = comparePictures(actual, *ref, 1);
        EXPECT_FALSE(mismatch) << "frame " << frame + 1 << ": " << *mismatch;
    }
}

// A cursor may hold a PNG image in place of a bitmap: the same frame, saved as PNG, gives the pixels of
// the frame decoded from its bitmap.
TEST(CorpusCur, PngImageGivesThePixelsOfTheSameBitmap)
{
    auto pointer = media::decodeAnimatedPointer(readFile(corpusDir() + "/ani/questionable/kde-kimageformats-test.ani"));
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame + 1);
        const auto& expected = pointer.images[size_t(frame)];
        auto png = readFile(corpusDir() + "/ani/ref/kde-kimageformats-test_" + std::to_string(frame + 1) + ".png");
        platform::PointerImage image;
        ASSERT_NO_THROW(image = media::decodeCursor(cursorHoldingPng(png, expected.width, expected.height, 3, 5)));
        ASSERT_EQ(image.width, expected.width);
        ASSERT_EQ(image.height, expected.height);
        EXPECT_EQ(image.hotX, 3);
        EXPECT_EQ(image.hotY, 5);
        toolkit::Bitmap actual(image.width, image.height), reference(image.width, image.height);
        actual.pixels.assign(image.pixels.begin(), image.pixels.end());
        reference.pixels.assign(expected.pixels.begin(), expected.pixels.end());
        auto mismatch = comparePictures(actual, reference, 1);
        EXPECT_FALSE(mismatch) << *mismatch;
    }
}

TEST(CorpusCur, ValidFilesGiveSizesAndHotSpots)
{
    for (const auto& row : rowsUnder("cur/valid/")) {
        SCOPED_TRACE(row.path);
        std::vector<platform::PointerImage> images;
        ASSERT_NO_THROW(images = media::decodeCursorImages(readFile(corpusDir() + "/" + row.path)));
        std::string described;
        for (const auto& image : images) {
            described += (described.empty() ? "" : ";") + std::to_string(image.width) + "x" + std::to_string(image.height) + "@"
                + std::to_string(image.hotX) + "," + std::to_string(image.hotY);
            EXPECT_EQ(image.pixels.size(), size_t(image.width) * size_t(image.height));
        }
        EXPECT_EQ("images=" + described, row.properties);
        // The same file under the pointer's name: one image, the one closest to 32 x 32.
        auto pointer = media::decodeAnimatedPointer(readFile(corpusDir() + "/" + row.path));
        ASSERT_EQ(pointer.images.size(), 1u);
        ASSERT_EQ(pointer.steps.size(), 1u);
    }
    auto material = media::decodeAnimatedPointer(readFile(corpusDir() + "/cur/valid/material-dark-pointer.cur"));
    EXPECT_EQ(material.images[0].width, 32);
    EXPECT_EQ(material.images[0].hotX, 1);
}

TEST(CorpusCur, InvalidFilesAreRejected)
{
    for (const auto& row : rowsUnder("cur/invalid/")) {
        SCOPED_TRACE(row.path);
        EXPECT_THROW(media::decodeCursorImages(readFile(corpusDir() + "/" + row.path)), media::DecodeError);
        EXPECT_THROW(media::decodeAnimatedPointer(readFile(corpusDir() + "/" + row.path)), media::DecodeError);
    }
}

TEST(LoadAnimatedPointerFile, NamesTheFileAndTheReason)
{
    const std::string path = corpusDir() + "/ani/invalid/gdk-pixbuf-invalid.3.ani";
    try {
        media::loadAnimatedPointerFile(path);
        FAIL() << "accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Cannot load pointer \"" + path + "\": ", 0), 0u) << e.what();
    }
    auto pointer = media::loadAnimatedPointerFile(corpusDir() + "/ANI/VALID/katahiromz-wait.ANI");
    EXPECT_EQ(pointer.images.size(), 8u);
}

} // namespace
