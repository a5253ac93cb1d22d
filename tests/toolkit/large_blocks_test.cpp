// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "toolkit/bitmap.h"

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
// is usable.
TEST(LargeBlocks, EverySizeIsUsable)
{
    for (size_t bytes : { size_t(1), toolkit::kLargeBlock - 1, toolkit::kLargeBlock, toolkit::kLargeBlock + 1, size_t(8294400), size_t(8294401) }) {
        std::vector<uint8_t, toolkit::LargeBlockAllocator<uint8_t>> block(bytes, 0x5A);
        EXPECT_EQ(block.front(), 0x5A) << bytes;
        EXPECT_EQ(block.back(), 0x5A) << bytes;
    }
}

// A full-screen picture given up is memory given back: replacing backgrounds again and again
// leaves the process no larger than one background does.
TEST(LargeBlocks, FreedPicturesGiveTheirMemoryBack)
{
    const long before = residentKb();
    for (int round = 0; round < 20; ++round) {
        toolkit::Bitmap background(1920, 1080, toolkit::rgb(round, 0, 0));
        toolkit::Bitmap scaled(1280, 800, toolkit::rgb(0, round, 0));
        ASSERT_EQ(background.at(1919, 1079), toolkit::rgb(round, 0, 0));
        ASSERT_EQ(scaled.at(1279, 799), toolkit::rgb(0, round, 0));
    }
    EXPECT_LT(residentKb() - before, 2048) << "resident memory grew by more than 2 MB";
}
