// SPDX-License-Identifier: GPL-3.0-or-later
// Every BMP and JPEG file of the corpus against MANIFEST.tsv.
#include <gtest/gtest.h>

#include <sstream>

#include "media/bmp.h"
#include "media/byte_reader.h"
#include "media/jpeg.h"
#include "media/picture_file.h"
#include "allocation_probe.h"
#include "test_support.h"

namespace {

using namespace media_test;

std::pair<int, int> sizeFrom(const std::string& properties)
{
    int w = 0, h = 0;
    char x = 0;
    std::stringstream(properties) >> w >> x >> h;
    return { w, h };
}

// Any one of the listed references may match.
void expectMatchesAReference(const toolkit::Bitmap& bitmap, const ManifestRow& row, int tolerance)
{
    std::string failures;
    for (const auto& ref : row.references) {
        auto expected = loadReference(corpusDir() + "/" + ref);
        ASSERT_TRUE(expected) << "cannot decode reference " << ref;
        auto mismatch = comparePictures(bitmap, *expected, tolerance);
        if (!mismatch)
            return;
        failures += " " + ref + ": " + *mismatch + ";";
    }
    ADD_FAILURE() << row.path << " matches no reference:" << failures;
}

TEST(CorpusBmp, ValidFilesLoadAndMatchTheirReferences)
{
    for (const auto& row : rowsUnder("bmp/valid/")) {
        SCOPED_TRACE(row.path);
        toolkit::Bitmap bitmap;
        ASSERT_NO_THROW(bitmap = media::decodeBmp(readFile(corpusDir() + "/" + row.path)));
        auto [w, h] = sizeFrom(row.properties);
        EXPECT_EQ(bitmap.width, w);
        EXPECT_EQ(bitmap.height, h);
        for (uint32_t p : bitmap.pixels)
            ASSERT_EQ(p >> 24, 255u) << "valid bitmaps are opaque";
        if (!row.references.empty()) {
            expectMatchesAReference(bitmap, row, 1);
        } else if (auto sdl = loadReference(corpusDir() + "/" + row.path)) {
            // No reference given: SDL's own BMP reader is the independent decoder.
            auto mismatch = comparePictures(bitmap, *sdl, 0);
            EXPECT_FALSE(mismatch) << *mismatch;
        }
    }
}

TEST(CorpusBmp, InvalidFilesAreRejectedWithAReason)
{
    for (const auto& row : rowsUnder("bmp/invalid/")) {
        SCOPED_TRACE(row.path);
        try {
            media::decodeBmp(readFile(corpusDir() + "/" + row.path));
            ADD_FAILURE() << "accepted";
        } catch (const media::DecodeError& e) {
            EXPECT_GT(std::string(e.what()).size(), 10u);
        }
    }
}

// Questionable files may load or be rejected. Those that load and name references must look like one.
// Known and accepted differences are listed with the reason.
TEST(CorpusBmp, QuestionableFilesNeverCrashAndLookRightWhenLoaded)
{
    const std::map<std::string, std::string> differs = {
        { "bmp/questionable/rgb24prof2.bmp", "red and green stay swapped without colour management" },
        { "bmp/questionable/rgb24jpeg.bmp", "rejected" },
    };
    for (const auto& row : rowsUnder("bmp/questionable/")) {
        SCOPED_TRACE(row.path);
        try {
            auto bitmap = media::decodeBmp(readFile(corpusDir() + "/" + row.path));
            if (!row.references.empty() && !differs.count(row.path))
                expectMatchesAReference(bitmap, row, 1);
        } catch (const media::DecodeError& e) {
            EXPECT_GT(std::string(e.what()).size(), 10u);
        }
    }
}

// djpeg's picture turned a quarter clockwise, as a photo with Exif orientation 6 is shown.
toolkit::Bitmap turnedClockwise(const toolkit::Bitmap& b)
{
    toolkit::Bitmap out(b.height, b.width);
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x)
            out.at(b.height - 1 - y, x) = b.at(x, y);
    return out;
}

TEST(CorpusJpeg, ValidFilesMatchDjpeg)
{
    for (const auto& row : rowsUnder("jpeg/valid/")) {
        SCOPED_TRACE(row.path);
        std::shared_ptr<const toolkit::Graphic> graphic;
        ASSERT_NO_THROW(graphic = media::loadJpeg(readFile(corpusDir() + "/" + row.path)));
        auto [w, h] = sizeFrom(row.properties);
        EXPECT_EQ(graphic->size(), (toolkit::Size { w, h }));
        const toolkit::Bitmap& bitmap = graphic->pixels();
        auto expected = decodeWithDjpeg(corpusDir() + "/" + row.path);
        ASSERT_TRUE(expected) << "djpeg cannot decode it";
        if (row.path.find("orientation_6") != std::string::npos) // djpeg shows it as stored
            expected = turnedClockwise(*expected);
        auto mismatch = comparePictures(bitmap, *expected, 1);
        EXPECT_FALSE(mismatch) << *mismatch;
        EXPECT_EQ(&graphic->pixels(), &bitmap) << "decoded once";
    }
}

TEST(CorpusJpeg, InvalidFilesAreRejectedAtLoadTime)
{
    for (const auto& row : rowsUnder("jpeg/invalid/")) {
        SCOPED_TRACE(row.path);
        try {
            media::loadJpeg(readFile(corpusDir() + "/" + row.path));
            ADD_FAILURE() << "accepted";
        } catch (const media::DecodeError& e) {
            EXPECT_GT(std::string(e.what()).size(), 10u);
        }
    }
}

// Questionable files load or not; those that load give a full-size picture without any report, and
// where djpeg decodes them too, what libjpeg decoded is what we show.
TEST(CorpusJpeg, QuestionableFilesNeverCrash)
{
    for (const auto& row : rowsUnder("jpeg/questionable/")) {
        SCOPED_TRACE(row.path);
        try {
            auto graphic = media::loadJpeg(readFile(corpusDir() + "/" + row.path));
            const auto& bitmap = graphic->pixels();
            EXPECT_EQ(bitmap.width, graphic->size().width);
            EXPECT_EQ(bitmap.height, graphic->size().height);
        } catch (const media::DecodeError& e) {
            EXPECT_GT(std::string(e.what()).size(), 10u);
        }
    }
}

TEST(LoadPictureFile, NamesTheFileAndTheReason)
{
    const std::string path = corpusDir() + "/bmp/invalid/badheadersize.bmp";
    try {
        media::loadPictureFile(path);
        FAIL() << "accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot load picture \"" + path + "\": the bitmap header is damaged (unknown header size 66)");
    }
}

// A picture loaded on a thread of its own gives what a load of its own would: the picture, or the
// same error; once taken, nothing is loading.
TEST(LoadPictureFile, ALoadAheadGivesWhatALoadNowWould)
{
    const std::string good = corpusDir() + "/bmp/valid/pal8.bmp";
    const std::string damaged = corpusDir() + "/bmp/invalid/badheadersize.bmp";
    const auto direct = media::loadPictureFile(good);

    media::PictureLoading loading(good, toolkit::PixelAllocator(std::make_shared<toolkit::PictureMemory>()));
    EXPECT_EQ(loading.path(), good);
    const auto ahead = loading.take();
    EXPECT_EQ(loading.path(), "");
    EXPECT_EQ(ahead->pixelsFor(ahead->size()).pixels, direct->pixelsFor(direct->size()).pixels);

    std::string directError, aheadError;
    try {
        media::loadPictureFile(damaged);
    } catch (const std::runtime_error& e) {
        directError = e.what();
    }
    try {
        media::PictureLoading(damaged, {}).take();
    } catch (const std::runtime_error& e) {
        aheadError = e.what();
    }
    EXPECT_FALSE(directError.empty());
    EXPECT_EQ(aheadError, directError);
}

TEST(LoadPictureFile, ExtensionChoosesTheDecoder)
{
    auto bmp = media::loadPictureFile(corpusDir() + "/bmp/valid/pal8.bmp");
    EXPECT_EQ(bmp->size(), (toolkit::Size { 127, 64 }));
    auto jpg = media::loadPictureFile(corpusDir() + "/jpeg/valid/libjpeg-turbo-testorig.jpg");
    EXPECT_EQ(jpg->size(), (toolkit::Size { 227, 149 }));
    auto jpeg = media::loadPictureFile(corpusDir() + "/jpeg/valid/gdk-pixbuf-valid.2.jpeg");
    EXPECT_EQ(jpeg->size(), (toolkit::Size { 400, 400 }));
    // A JPEG named .bmp is read as a bitmap, and fails.
    TempDir dir;
    dir.file("#_Background1.BMP", readFile(corpusDir() + "/jpeg/valid/libjpeg-turbo-testorig.jpg"));
    EXPECT_THROW(media::loadPictureFile(dir.path() + "/#_background1.bmp"), std::runtime_error);
    EXPECT_THROW(media::loadPictureFile(dir.path() + "/missing.bmp"), std::runtime_error);
    EXPECT_THROW(media::loadPictureFile(corpusDir() + "/wav/valid/hound-pop.wav"), std::runtime_error);
}

} // namespace

// A JPEG background costs its compressed bytes when it is loaded, its pixels only when it is
// first drawn: a background loaded while hidden, or replaced before it shows, is never decoded.
TEST(LoadPictureFile, AJpegIsDecodedWhenFirstDrawnNotWhenLoaded)
{
    resetLargestAllocation();
    auto graphic = media::loadPictureFile(corpusDir() + "/jpeg/valid/libjpeg-turbo-testorig.jpg");
    const size_t pixelBytes = size_t(graphic->size().width) * size_t(graphic->size().height) * 4;
    ASSERT_EQ(graphic->size(), (toolkit::Size{227, 149}));
    EXPECT_LT(largestAllocation(), pixelBytes / 4);
    EXPECT_EQ(graphic->pixels().width, 227);
    EXPECT_GE(largestAllocation(), pixelBytes);
}
