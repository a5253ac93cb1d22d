// SPDX-License-Identifier: GPL-3.0-or-later
// The built-in pictures must keep the size, colour depth and key colour the scene expects;
// the key colour is whatever the bottom-left pixel holds, and the left-facing pictures are
// exact mirror images of the right-facing ones.

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

struct Picture {
    int width = 0, height = 0, bits = 0;
    std::vector<uint32_t> pixels;   // 0xRRGGBB, top row first
    uint32_t at(int x, int y) const { return pixels[size_t(y * width + x)]; }
};

uint32_t read32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b.at(at)) | uint32_t(b.at(at + 1)) << 8 | uint32_t(b.at(at + 2)) << 16 | uint32_t(b.at(at + 3)) << 24;
}

// Reads an uncompressed, bottom-up Windows bitmap with a BITMAPINFOHEADER, as the drawing
// program writes them.
Picture load(const std::string& name) {
    std::ifstream file(std::string(HENNIX_ART_DIR) + "/" + name, std::ios::binary);
    std::vector<uint8_t> b{std::istreambuf_iterator<char>(file), {}};
    Picture p;
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') {
        ADD_FAILURE() << name << " is not a bitmap";
        return p;
    }
    EXPECT_EQ(read32(b, 2), b.size()) << name;
    EXPECT_EQ(read32(b, 14), 40u) << name;
    EXPECT_EQ(read32(b, 30), 0u) << name << " is compressed";
    p.width = int(read32(b, 18));
    p.height = int(read32(b, 22));
    p.bits = b.at(28) | b.at(29) << 8;
    size_t offset = read32(b, 10);
    std::vector<uint32_t> palette;
    if (p.bits <= 8) {
        size_t entries = read32(b, 46) ? read32(b, 46) : size_t(1) << p.bits;
        EXPECT_EQ(entries, size_t(1) << p.bits) << name << " has a short palette";
        for (size_t i = 0; i < entries; ++i)
            palette.push_back(read32(b, 54 + i * 4) & 0xFFFFFF);
    }
    size_t rowBytes = (size_t(p.width) * size_t(p.bits) + 31) / 32 * 4;
    for (int y = 0; y < p.height; ++y) {
        size_t row = offset + size_t(p.height - 1 - y) * rowBytes;
        for (int x = 0; x < p.width; ++x) {
            if (p.bits == 24)
                p.pixels.push_back(uint32_t(b.at(row + size_t(x) * 3 + 2)) << 16 | uint32_t(b.at(row + size_t(x) * 3 + 1)) << 8 |
                                   b.at(row + size_t(x) * 3));
            else if (p.bits == 8)
                p.pixels.push_back(palette.at(b.at(row + size_t(x))));
            else
                p.pixels.push_back(palette.at(b.at(row + size_t(x) / 2) >> (x % 2 ? 0 : 4) & 0xF));
        }
    }
    return p;
}

struct Expected {
    const char* file;
    int width, height, bits;
    uint32_t key;
};

class ArtworkTest : public testing::TestWithParam<Expected> {};

TEST_P(ArtworkTest, HasItsSizeDepthAndKeyColour) {
    const Expected& e = GetParam();
    Picture p = load(e.file);
    ASSERT_EQ(p.width, e.width);
    ASSERT_EQ(p.height, e.height);
    ASSERT_EQ(p.bits, e.bits);
    EXPECT_EQ(p.at(0, p.height - 1), e.key) << "bottom-left pixel";
    // The figure must not reach the picture's edge all round: the key shows in each corner,
    // and the figure itself is there.
    EXPECT_EQ(p.at(0, 0), e.key);
    EXPECT_EQ(p.at(p.width - 1, 0), e.key);
    EXPECT_EQ(p.at(p.width - 1, p.height - 1), e.key);
    size_t figure = 0;
    for (uint32_t c : p.pixels)
        figure += c != e.key;
    EXPECT_GT(figure, p.pixels.size() / 4);
}

INSTANTIATE_TEST_SUITE_P(BuiltInPictures, ArtworkTest,
                         testing::Values(Expected{"tavro.bmp", 32, 32, 24, 0xFF00FF}, Expected{"vogel_right.bmp", 59, 37, 24, 0x0000FF},
                                         Expected{"vogel_left.bmp", 59, 37, 24, 0x0000FF}, Expected{"ball_right.bmp", 36, 36, 8, 0x0000FF},
                                         Expected{"ball_left.bmp", 36, 36, 8, 0x0000FF}, Expected{"vogel_dust.bmp", 77, 77, 4, 0xFF0000}),
                         [](const testing::TestParamInfo<Expected>& info) {
                             std::string name = info.param.file;
                             return name.substr(0, name.find('.'));
                         });

TEST(ArtworkMirrorTest, LeftPicturesMirrorTheRightOnes) {
    for (const char* stem : {"vogel", "ball"}) {
        SCOPED_TRACE(stem);
        Picture right = load(std::string(stem) + "_right.bmp");
        Picture left = load(std::string(stem) + "_left.bmp");
        ASSERT_EQ(left.width, right.width);
        ASSERT_EQ(left.height, right.height);
        int differing = 0;
        for (int y = 0; y < right.height; ++y)
            for (int x = 0; x < right.width; ++x)
                differing += left.at(x, y) != right.at(right.width - 1 - x, y);
        EXPECT_EQ(differing, 0);
    }
}

} // namespace
