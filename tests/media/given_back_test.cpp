// SPDX-License-Identifier: GPL-3.0-or-later
// A background's pixels given back once the screen has its own fitted copy, and decoded again from
// the open file when the picture is fitted anew (after a change of screen).
#include <gtest/gtest.h>

#include <filesystem>

#include "../support/jpeg_writer.h"
#include "media/picture_file.h"
#include "test_support.h"

using media_test::TempDir;
using toolkit::Size;

namespace {

std::vector<uint8_t> corpusFile(const std::string& name) { return media_test::readFile(media_test::corpusDir() + "/" + name); }

Size sizeOf(const toolkit::Bitmap& b) { return { b.width, b.height }; }

} // namespace

TEST(GivenBackPixels, AreDecodedAgainFromTheFileEvenOnceItIsRemoved)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        { "#_background1.bmp", corpusFile("bmp/valid/pal8.bmp") },
        { "#_background3.bmp", corpusFile("bmp/valid/pillow-hopper.bmp") },
        { "#_background2.jpg", test_jpeg::makeJpeg(64, 32, test_jpeg::photoLike(64, 32)) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir.file(c.name, c.bytes);
        auto graphic = media::loadPictureFile(path);
        const Size size = graphic->size();
        const toolkit::Bitmap first = graphic->pixelsFor(size);
        ASSERT_EQ(sizeOf(first), size);
        graphic->releasePixels();
        std::filesystem::remove(path);
        const toolkit::Bitmap& again = graphic->pixelsFor(size);
        EXPECT_EQ(sizeOf(again), size);
        EXPECT_TRUE(again.pixels == first.pixels);
        EXPECT_EQ(graphic->size(), size);
    }
}

// Written over in place after it was loaded: a bitmap that no longer decodes, or decodes to another
// size, leaves nothing to draw, and the graphic keeps its size for the picture's layout.
TEST(GivenBackPixels, ABitmapWrittenOverSinceLeavesNothingToDraw)
{
    const std::vector<uint8_t> original = corpusFile("bmp/valid/pal8.bmp");
    struct Case {
        const char* what;
        std::vector<uint8_t> now;
        bool drawn;
    } cases[] = {
        { "the same picture again", original, true },
        { "another size", corpusFile("bmp/valid/pal8w126.bmp"), false },
        { "damaged", { 'B', 'M', 1, 2, 3 }, false },
        { "emptied", {}, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string path = dir.file("#_background1.bmp", original);
        auto graphic = media::loadPictureFile(path);
        const Size size = graphic->size();
        graphic->releasePixels();
        media_test::writeFile(path, c.now);
        EXPECT_EQ(graphic->pixelsFor(size).empty(), !c.drawn);
        EXPECT_EQ(graphic->pixelsFor(size).empty(), !c.drawn) << "asked twice";
        EXPECT_EQ(graphic->size(), size);
    }
}
