// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/headless/headless_platform.h"
#include "toolkit/application.h"
#include "toolkit/bitmap.h"
#include "toolkit/canvas.h"
#include "toolkit/large_blocks.h"

namespace {

long residentKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

} // namespace

// Blocks on both sides of the threshold, and sizes that are no whole number of pages: every byte
// is usable, in picture memory and on the heap.
TEST(LargeBlocks, EverySizeIsUsable)
{
    const toolkit::LargeBlockAllocator<uint8_t> memories[] = { toolkit::LargeBlockAllocator<uint8_t>(std::make_shared<toolkit::PictureMemory>()), {} };
    for (const auto& memory : memories)
        for (size_t bytes : { size_t(1), toolkit::kLargeBlock - 1, toolkit::kLargeBlock, toolkit::kLargeBlock + 1, size_t(8294400), size_t(8294401) }) {
            std::vector<uint8_t, toolkit::LargeBlockAllocator<uint8_t>> block(bytes, 0x5A, memory);
            EXPECT_EQ(block.front(), 0x5A) << bytes;
            EXPECT_EQ(block.back(), 0x5A) << bytes;
        }
}

// A full-screen picture given up is memory given back: replacing backgrounds again and again
// holds at most the one given up last, for the next picture, and that goes back too once the loop
// waits.
TEST(LargeBlocks, FreedPicturesGiveTheirMemoryBack)
{
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "AddressSanitizer keeps freed memory in its quarantine, so the resident memory tells nothing of ours";
#endif
    platform::headless::HeadlessPlatform desktop { { 800, 600 } };
    toolkit::Application app { desktop };
    const long before = residentKb();
    for (int round = 0; round < 20; ++round) {
        toolkit::Bitmap background(1920, 1080, toolkit::rgb(round, 0, 0), app.pictureMemory());
        toolkit::Bitmap scaled = toolkit::scaleBitmap(background, 1280, 800);
        std::fill(scaled.pixels.begin(), scaled.pixels.end(), toolkit::rgb(0, round, 0));
        ASSERT_EQ(background.at(1919, 1079), toolkit::rgb(round, 0, 0));
        ASSERT_EQ(scaled.at(1279, 799), toolkit::rgb(0, round, 0));
    }
    EXPECT_LT(residentKb() - before, 8100 + 2048) << "more kept than the background given up last";
    app.waitForMessage(10);
    EXPECT_LT(residentKb() - before, 2048) << "resident memory grew by more than 2 MB";
}

// A background that replaces another is made in the pages the other gave up, not in fresh pages the
// kernel clears first; a smaller picture takes the front of them. After the loop has waited, a new
// picture gets fresh pages.
TEST(LargeBlocks, APictureTakesOverThePagesOfTheOneItReplaces)
{
    platform::headless::HeadlessPlatform desktop { { 800, 600 } };
    toolkit::Application app { desktop };
    const auto firstPixel = [](const toolkit::Bitmap& bitmap) {
        uint32_t value;
        std::memcpy(&value, bitmap.pixels.data(), sizeof value); // what the pages hold, unwritten
        return value;
    };
    const toolkit::PixelAllocator memory = app.pictureMemory();
    { toolkit::Bitmap old(1920, 1080, toolkit::rgb(1, 2, 3), memory); }
    EXPECT_EQ(firstPixel(toolkit::Bitmap::unfilled(1920, 1080, memory)), toolkit::rgb(1, 2, 3));
    { toolkit::Bitmap old(1920, 1080, toolkit::rgb(4, 5, 6), memory); }
    EXPECT_EQ(firstPixel(toolkit::Bitmap::unfilled(1280, 800, memory)), toolkit::rgb(4, 5, 6));
    { toolkit::Bitmap old(1920, 1080, toolkit::rgb(7, 8, 9), memory); }
    app.waitForMessage(10);
    EXPECT_EQ(firstPixel(toolkit::Bitmap::unfilled(1920, 1080, memory)), 0u);
}
