// SPDX-License-Identifier: GPL-3.0-or-later
// Photos as phones and cameras make them: turned as their Exif orientation says, decoded no larger than
// the screen needs, within a few screens of memory, and refused at load only beyond what can be held.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "../support/jpeg_writer.h"
#include "../support/peak_resident.h"
#include "media/byte_reader.h"
#include "media/exif.h"
#include "media/jpeg.h"
#include "media/picture_file.h"
#include "test_support.h"

namespace {

using media_test::TempDir;
using toolkit::Size;
using Bytes = std::vector<uint8_t>;

constexpr uint32_t Red = 0xFF0000, Green = 0x00FF00, Blue = 0x0000FF, White = 0xFFFFFF;

// Red top left, green top right, blue bottom left, white bottom right, each a quarter of the picture.
test_jpeg::Painter quarters(int width, int height)
{
    return [=](int x, int y) { return y < height / 2 ? (x < width / 2 ? Red : Green) : (x < width / 2 ? Blue : White); };
}

// Lossy coding moves colours a little; the quarters stay far apart.
testing::AssertionResult near(const char* where, uint32_t argb, uint32_t rgb)
{
    for (int shift : { 16, 8, 0 })
        if (std::abs(int(argb >> shift & 255) - int(rgb >> shift & 255)) > 48 || argb >> 24 != 255)
            return testing::AssertionFailure() << where << " is " << std::hex << argb << ", expected about " << rgb;
    return testing::AssertionSuccess();
}

void expectCorners(const toolkit::Bitmap& b, uint32_t topLeft, uint32_t topRight, uint32_t bottomLeft, uint32_t bottomRight)
{
    ASSERT_FALSE(b.empty());
    EXPECT_TRUE(near("top left", b.at(0, 0), topLeft));
    EXPECT_TRUE(near("top right", b.at(b.width - 1, 0), topRight));
    EXPECT_TRUE(near("bottom left", b.at(0, b.height - 1), bottomLeft));
    EXPECT_TRUE(near("bottom right", b.at(b.width - 1, b.height - 1), bottomRight));
}

Bytes photo(int width, int height, int orientation, bool bigEndian = false)
{
    test_jpeg::Options options;
    options.quality = 100;
    options.fullColour = true;
    options.orientation = orientation;
    options.bigEndianExif = bigEndian;
    return test_jpeg::makeJpeg(width, height, quarters(width, height), options);
}

struct Turn {
    int orientation;
    uint32_t topLeft, topRight, bottomLeft, bottomRight; // as shown
};
// The 4 x 2 quarters picture as each orientation shows it (the TIFF standard's eight cases).
const Turn kTurns[] = {
    { 1, Red, Green, Blue, White },
    { 2, Green, Red, White, Blue }, // mirrored left to right
    { 3, White, Blue, Green, Red }, // upside down
    { 4, Blue, White, Red, Green }, // mirrored top to bottom
    { 5, Red, Blue, Green, White }, // transposed
    { 6, Blue, Red, White, Green }, // stored a quarter turn anticlockwise: shown turned clockwise
    { 7, White, Green, Blue, Red }, // transposed the other way
    { 8, Green, White, Red, Blue }, // stored a quarter turn clockwise
};

TEST(PhotoOrientation, EveryExifOrientationIsShownUpright)
{
    for (const Turn& t : kTurns)
        for (bool bigEndian : { false, true }) {
            SCOPED_TRACE("orientation " + std::to_string(t.orientation) + (bigEndian ? ", big-endian" : ", little-endian"));
            auto graphic = media::loadJpeg(photo(4, 2, t.orientation, bigEndian));
            EXPECT_EQ(graphic->size(), t.orientation >= 5 ? (Size { 2, 4 }) : (Size { 4, 2 }));
            const toolkit::Bitmap& b = graphic->pixels();
            EXPECT_EQ((Size { b.width, b.height }), graphic->size());
            expectCorners(b, t.topLeft, t.topRight, t.bottomLeft, t.bottomRight);
        }
}

// Reduced by libjpeg's scale, thinned on the side with room to spare, and turned, in one pass.
TEST(PhotoOrientation, ReducedPicturesAreTurnedToo)
{
    struct Case {
        int orientation;
        Size drawn;
        Size decoded;
    } cases[] = {
        { 1, { 16, 8 }, { 16, 8 } }, // a quarter of 64 x 32
        { 6, { 8, 16 }, { 8, 16 } },
        { 3, { 5, 3 }, { 8, 4 } }, // an eighth, the smallest scale
        { 1, { 64, 4 }, { 64, 4 } }, // full width, every eighth row
        { 8, { 4, 64 }, { 4, 64 } },
        { 5, { 2, 2 }, { 2, 2 } }, // an eighth, every fourth column and second row
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("orientation " + std::to_string(c.orientation) + " drawn at " + std::to_string(c.drawn.width) + " x "
            + std::to_string(c.drawn.height));
        auto graphic = media::loadJpeg(photo(64, 32, c.orientation));
        const toolkit::Bitmap& b = graphic->pixelsFor(c.drawn);
        EXPECT_EQ((Size { b.width, b.height }), c.decoded);
        const Turn& t = kTurns[c.orientation - 1];
        expectCorners(b, t.topLeft, t.topRight, t.bottomLeft, t.bottomRight);
    }
}

TEST(ExifOrientation, ReadsTheTagAndFallsBackToAsStored)
{
    const Bytes little6 = test_jpeg::exifSegment(6, false);
    constexpr size_t kTypeAt = 6 + 8 + 2 + 12 + 2; // "Exif\0\0", TIFF header, entry count, first entry, tag
    constexpr size_t kValueEnd = 6 + 8 + 2 + 12 + 10;
    Bytes asLong = little6;
    asLong[kTypeAt] = 4;
    Bytes farIfd = little6;
    farIfd[10] = 0xF0, farIfd[11] = 0xFF, farIfd[12] = 0xFF, farIfd[13] = 0xFF;
    Bytes notTiff = little6;
    notTiff[6] = 'X';
    const std::string xmp = "http://ns.adobe.com/xap/1.0/";
    struct Case {
        const char* what;
        Bytes segment;
        int orientation;
    } cases[] = {
        { "little-endian", little6, 6 },
        { "big-endian", test_jpeg::exifSegment(8, true), 8 },
        { "value 0", test_jpeg::exifSegment(0, false), 1 },
        { "value 9", test_jpeg::exifSegment(9, true), 1 },
        { "stored as a LONG", asLong, 1 },
        { "IFD beyond the end", farIfd, 1 },
        { "no TIFF byte order", notTiff, 1 },
        { "XMP, not Exif", Bytes(xmp.begin(), xmp.end()), 1 },
        { "empty", {}, 1 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(media::exifOrientation(c.segment), c.orientation) << c.what;
    for (size_t length = 0; length < little6.size(); ++length)
        EXPECT_EQ(media::exifOrientation(std::span(little6).first(length)), length < kValueEnd ? 1 : 6) << "cut to " << length;
}

TEST(PhotoScale, SmallestEighthThatCoversTheDrawnSize)
{
    struct Case {
        Size picture, drawn;
        int eighths;
    } cases[] = {
        { { 8160, 6120 }, { 1920, 1080 }, 2 }, // 2040 x 1530
        { { 8160, 6120 }, { 3840, 2160 }, 4 },
        { { 6120, 8160 }, { 1080, 1920 }, 2 },
        { { 4000, 3000 }, { 1920, 1080 }, 4 },
        { { 16000, 4000 }, { 1920, 1080 }, 3 }, // the height decides
        { { 2000, 1000 }, { 1001, 500 }, 5 }, // 4/8 would be a pixel short
        { { 1920, 1080 }, { 1920, 1080 }, 8 },
        { { 1280, 720 }, { 1920, 1080 }, 8 }, // smaller than drawn: full size, the drawing stretches it
        { { 15, 15 }, { 2, 2 }, 1 }, // libjpeg rounds up: 15 / 8 gives 2
        { { 4, 4 }, { 4, 4 }, 8 }, // 7/8 gives 4 x 4 as well, only blurred
        { { 8160, 6120 }, { 0, 0 }, 1 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(media::jpegScaleEighths(c.picture, c.drawn), c.eighths)
            << c.picture.width << " x " << c.picture.height << " drawn at " << c.drawn.width << " x " << c.drawn.height;
}

// A frame header made to claim another size: the header check alone decides, nothing is decoded.
Bytes claiming(Bytes file, int width, int height)
{
    for (size_t i = 2; i + 8 < file.size(); ++i)
        if (file[i] == 0xFF && (file[i + 1] == 0xC0 || file[i + 1] == 0xC2)) {
            file[i + 5] = uint8_t(height >> 8), file[i + 6] = uint8_t(height);
            file[i + 7] = uint8_t(width >> 8), file[i + 8] = uint8_t(width);
            return file;
        }
    ADD_FAILURE() << "no frame header";
    return file;
}

TEST(PhotoLimits, PhotosAndPanoramasLoadUpToWhatCanBeHeld)
{
    const Bytes baseline = photo(16, 16, 0);
    test_jpeg::Options progressiveOptions;
    progressiveOptions.progressive = true;
    const Bytes progressive = test_jpeg::makeJpeg(16, 16, quarters(16, 16), progressiveOptions);
    progressiveOptions.fullColour = true;
    const Bytes progressiveFull = test_jpeg::makeJpeg(16, 16, quarters(16, 16), progressiveOptions);
    struct Case {
        const char* what;
        const Bytes& file;
        int width, height;
        bool loads;
    } cases[] = {
        { "50-megapixel baseline", baseline, 8160, 6120, true },
        { "panorama 65500 wide", baseline, 65500, 4096, true },
        { "baseline of 268 million pixels", baseline, 16384, 16384, true },
        { "baseline beyond 268 million pixels", baseline, 16385, 16384, false },
        { "50-megapixel progressive", progressive, 8160, 6120, true },
        { "50-megapixel progressive, full colour", progressiveFull, 8192, 6144, true },
        { "progressive, full colour, a row of blocks more", progressiveFull, 8192, 6152, false },
        { "100-megapixel progressive", progressive, 8192, 12288, true },
        { "progressive beyond the cap", progressive, 12000, 9000, false },
        { "progressive of 64250 x 64250", progressive, 64250, 64250, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            auto graphic = media::loadJpeg(claiming(c.file, c.width, c.height));
            EXPECT_TRUE(c.loads) << "accepted";
            EXPECT_EQ(graphic->size(), (Size { c.width, c.height }));
        } catch (const media::DecodeError& e) {
            EXPECT_FALSE(c.loads) << e.what();
            EXPECT_STREQ(e.what(), "the picture is too large");
        }
    }
}

// The graphic reads its file when first drawn, again only for a larger size, and never holds the
// whole file: a file removed after loading still decodes from the open descriptor.
TEST(PhotoFile, DecodesFromTheFileAtTheSizeDrawn)
{
    TempDir dir;
    const std::string path = dir.file("#_background1.jpg", photo(64, 32, 6));
    auto graphic = media::loadPictureFile(path);
    std::filesystem::remove(path);
    ASSERT_EQ(graphic->size(), (Size { 32, 64 }));
    const toolkit::Bitmap& small = graphic->pixelsFor({ 8, 16 });
    EXPECT_EQ((Size { small.width, small.height }), (Size { 8, 16 }));
    EXPECT_EQ(&graphic->pixelsFor({ 6, 10 }), &small) << "a smaller drawing uses what is decoded";
    const toolkit::Bitmap& full = graphic->pixelsFor({ 100, 100 });
    EXPECT_EQ((Size { full.width, full.height }), (Size { 32, 64 }));
    expectCorners(full, Blue, Red, White, Green);
}

TEST(PhotoFile, FilesThatAreNoJpegAreRefusedAtLoad)
{
    TempDir dir;
    dir.file("empty.jpg");
    dir.file("text.jpg", { 'h', 'e', 'n', '\n' });
    const Bytes whole = photo(64, 32, 1);
    dir.file("cut.jpg", Bytes(whole.begin(), whole.begin() + 100));
    dir.folder("folder.jpg");
    struct Case {
        const char* name;
        const char* reason;
    } cases[] = {
        { "empty.jpg", "the file is empty" },
        { "text.jpg", "it is not a JPEG file" },
        { "cut.jpg", "the JPEG data are damaged or not supported (libjpeg: JPEG datastream contains no image)" },
        { "folder.jpg", "the file does not exist" }, // as far as pictures go
    };
    for (const Case& c : cases) {
        const std::string path = dir.path() + "/" + c.name;
        try {
            media::loadPictureFile(path);
            ADD_FAILURE() << c.name << " accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), "Cannot load picture \"" + path + "\": " + c.reason);
        }
    }
}

// A 24-megapixel phone photo drawn on a full-HD screen: decoded at 3/8 (2250 x 1500), it needs a
// couple of screens' worth of memory at its peak, where the full picture would take 96 MB.
TEST(PhotoMemory, ALargeBaselinePhotoDecodesWithinAFewScreens)
{
    constexpr int kWidth = 6000, kHeight = 4000;
    TempDir dir;
    const std::string path = dir.file("photo.jpg", test_jpeg::makeJpeg(kWidth, kHeight, test_jpeg::photoLike(kWidth, kHeight)));
    auto graphic = media::loadPictureFile(path);
    const toolkit::Bitmap& b = graphic->pixelsFor({ 1920, 1080 });
    EXPECT_EQ((Size { b.width, b.height }), (Size { 2250, 1500 }));
    const int64_t kilobytes = test_memory::peakResidentGrowth([&] { media::loadPictureFile(path)->pixelsFor({ 1920, 1080 }); });
    ASSERT_GE(kilobytes, 0) << "cannot measure";
    constexpr int64_t kScreen = 1920 * 1080 * 4 / 1024;
    EXPECT_LT(kilobytes, 3 * kScreen);
}

} // namespace
