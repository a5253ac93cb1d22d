// SPDX-License-Identifier: GPL-3.0-or-later
// Damaged files made here from good ones: truncated, lying sizes, wrong magic, bad indexes and runs, frame
// loops. None may crash, and none may allocate more than its picture (or pointer) can need. The
// damaged wave files go to SDL's loader in tests/sdl/wave_decode_test.cpp.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <optional>

#include "damaged_checks.h"
#include "media/ani.h"
#include "media/bmp.h"
#include "media/byte_reader.h"
#include "media/cursor.h"
#include "media/jpeg.h"
#include "test_support.h"

namespace {

using namespace media_test;

void append32(Bytes& b, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(uint8_t(v >> (8 * i)));
}
Bytes chunk(const char* id, const Bytes& body, uint32_t declared = UINT32_MAX)
{
    Bytes out(id, id + 4);
    append32(out, declared == UINT32_MAX ? uint32_t(body.size()) : declared);
    out.insert(out.end(), body.begin(), body.end());
    if (body.size() & 1)
        out.push_back(0);
    return out;
}
Bytes concat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

TEST(DamagedBmp, NoneCrashesOrAllocatesBeyondItsPicture)
{
    std::vector<Case> cases;
    for (const char* name : { "bmp/valid/pal8.bmp", "bmp/valid/pal4rle.bmp", "bmp/valid/pal8rle.bmp", "bmp/valid/rgb16-565.bmp",
             "bmp/valid/pal8os2.bmp", "bmp/valid/rgb32bf.bmp" })
        for (auto& c : truncations(name, corpusFile(name), 97))
            cases.push_back(c);
    const Bytes pal8 = corpusFile("bmp/valid/pal8.bmp");
    auto with = [&](const std::string& name, const std::function<void(Bytes&)>& change, const Bytes& base) {
        Bytes b = base;
        change(b);
        cases.push_back({ name, b });
    };
    with(
        "huge width", [](Bytes& b) { put32(b, 18, 0x7FFFFFFF); }, pal8);
    with(
        "huge height", [](Bytes& b) { put32(b, 22, 0x7FFFFFFF); }, pal8);
    with(
        "most negative height", [](Bytes& b) { put32(b, 22, 0x80000000); }, pal8);
    with(
        "16384 x 16384 in 9 KB", [](Bytes& b) { put32(b, 18, 16384), put32(b, 22, 16384); }, pal8);
    with(
        "zero width", [](Bytes& b) { put32(b, 18, 0); }, pal8);
    with(
        "zero height", [](Bytes& b) { put32(b, 22, 0); }, pal8);
    with(
        "wrong magic", [](Bytes& b) { b[0] = 'M', b[1] = 'B'; }, pal8);
    with(
        "pixel offset past the end", [](Bytes& b) { put32(b, 10, 0xFFFFFFF0); }, pal8);
    with(
        "pixel offset 0", [](Bytes& b) { put32(b, 10, 0); }, pal8);
    with(
        "header size 0", [](Bytes& b) { put32(b, 14, 0); }, pal8);
    with(
        "header size huge", [](Bytes& b) { put32(b, 14, 0xFFFFFFF0); }, pal8);
    with(
        "colours used huge", [](Bytes& b) { put32(b, 46, 0xFFFFFFFF); }, pal8);
    with(
        "palette of 2, indexes up to 251", [](Bytes& b) { put32(b, 46, 2); }, pal8);
    with(
        "bit count 0", [](Bytes& b) { put16(b, 28, 0); }, pal8);
    with(
        "bit count 7", [](Bytes& b) { put16(b, 28, 7); }, pal8);
    with(
        "RLE8 flag on plain data", [](Bytes& b) { put32(b, 30, 1); }, pal8);
    with(
        "bit fields on 8 bits", [](Bytes& b) { put32(b, 30, 3); }, pal8);
    // Hand-made RLE8: runs and deltas that point far outside a 4x4 picture, then absolute runs past the end.
    Bytes rle = { 'B', 'M' };
    rle.resize(14 + 40 + 8, 0);
    put32(rle, 10, 14 + 40 + 8);
    put32(rle, 14, 40), put32(rle, 18, 4), put32(rle, 22, 4), put16(rle, 26, 1), put16(rle, 28, 8), put32(rle, 30, 1);
    put32(rle, 46, 2), put32(rle, 54, 0x00FF0000), put32(rle, 58, 0x0000FF00);
    Bytes runs = { 255, 1, 0, 2, 255, 255, 255, 7, 0, 0, 0, 2, 200, 0, 0, 255, 1, 2, 3 };
    Bytes rleRuns = concat({ rle, runs });
    cases.push_back({ "RLE8 runs past the picture", rleRuns });
    runCases(cases, bmpDecoder().maxAllocation, bmpDecoder().decode);
    auto decoded = media::decodeBmp(rleRuns);
    EXPECT_EQ(decoded.at(0, 3), 0xFF00FF00u) << "a run of colour 1 clipped at the row end";
    EXPECT_EQ(decoded.at(3, 3), 0xFF00FF00u);
    EXPECT_EQ(decoded.at(0, 2) >> 24, 0u) << "skipped pixels stay transparent";
}

TEST(DamagedBmp, IndexesBeyondThePaletteShowBlack)
{
    Bytes b = corpusFile("bmp/valid/pal8.bmp");
    put32(b, 46, 2);
    auto bitmap = media::decodeBmp(b);
    for (uint32_t p : bitmap.pixels)
        ASSERT_EQ(p >> 24, 255u);
    size_t black = std::count(bitmap.pixels.begin(), bitmap.pixels.end(), 0xFF000000u);
    EXPECT_GT(black, bitmap.pixels.size() / 2);
}

TEST(DamagedBmp, FakeAlphaIsNotAlpha)
{
    auto bitmap = media::decodeBmp(corpusFile("bmp/questionable/rgb32fakealpha.bmp"));
    for (uint32_t p : bitmap.pixels)
        ASSERT_EQ(p >> 24, 255u);
}

TEST(DamagedJpeg, NoneCrashesOrAllocatesBeyondItsPicture)
{
    std::vector<Case> cases;
    for (const char* name :
        { "jpeg/valid/libjpeg-turbo-testorig.jpg", "jpeg/valid/libjpeg-turbo-testimgp.jpg", "jpeg/valid/jpeg-decoder-jpg-cmyk-1.jpg" })
        for (auto& c : truncations(name, corpusFile(name), 211))
            cases.push_back(c);
    Bytes orig = corpusFile("jpeg/valid/libjpeg-turbo-testorig.jpg");
    for (size_t i = 0; i + 8 < orig.size(); ++i)
        if (orig[i] == 0xFF && orig[i + 1] == 0xC0) {
            Bytes big = orig;
            big[i + 5] = 0xFD, big[i + 6] = 0xE8, big[i + 7] = 0xFD, big[i + 8] = 0xE8; // 65000 x 65000
            cases.push_back({ "SOF claims 65000 x 65000", big });
            Bytes zero = orig;
            zero[i + 7] = 0, zero[i + 8] = 0;
            cases.push_back({ "SOF width 0", zero });
            break;
        }
    Bytes flipped = orig;
    for (size_t i = orig.size() / 3; i < orig.size(); i += 37)
        flipped[i] ^= 0x5A;
    cases.push_back({ "scan data flipped", flipped });
    runCases(cases, jpegDecoder().maxAllocation, jpegDecoder().decode);
}

// A header that passes and data that break while decoding: the picture keeps what was decoded, the rest
// is transparent so that the window colour shows, and nothing is reported, however often it is drawn.
TEST(DamagedJpeg, DataThatFailWhileDecodingGiveAPartialPictureOnce)
{
    Bytes p = corpusFile("jpeg/valid/libjpeg-turbo-testimgp.jpg");
    // The first scan's Huffman tables are checked at load time; break a table defined after the first scan.
    size_t firstScan = 0, laterTable = 0;
    for (size_t i = 2; i + 1 < p.size(); ++i) {
        if (p[i] != 0xFF)
            continue;
        if (p[i + 1] == 0xDA && !firstScan)
            firstScan = i;
        else if (p[i + 1] == 0xC4 && firstScan && !laterTable)
            laterTable = i;
    }
    ASSERT_TRUE(firstScan && laterTable);
    for (int l = 0; l < 16; ++l)
        p[laterTable + 5 + size_t(l)] = l < 8 ? 0xFF : 0; // far more codes than a table can hold
    auto graphic = media::loadJpeg(p);
    const auto& bitmap = graphic->pixels();
    EXPECT_EQ(bitmap.width, 227);
    EXPECT_EQ(bitmap.height, 149);
    EXPECT_EQ(bitmap.at(226, 148) >> 24, 0u) << "the undecoded rest is transparent";
    EXPECT_EQ(&graphic->pixels(), &bitmap);
}

// An .ani built here: anih, optional rate and seq, LIST fram of icons.
Bytes makeAni(uint32_t frames, uint32_t steps, const std::vector<Bytes>& icons, const Bytes& extra = {})
{
    Bytes anih;
    for (uint32_t v : { 36u, frames, steps, 0u, 0u, 0u, 0u, 6u, 1u })
        append32(anih, v);
    Bytes fram = { 'f', 'r', 'a', 'm' };
    for (const auto& icon : icons) {
        auto c = chunk("icon", icon);
        fram.insert(fram.end(), c.begin(), c.end());
    }
    Bytes body = concat({ Bytes { 'A', 'C', 'O', 'N' }, chunk("anih", anih), extra, chunk("LIST", fram) });
    return concat({ Bytes { 'R', 'I', 'F', 'F' },
        [&] {
            Bytes s;
            append32(s, uint32_t(body.size()));
            return s;
        }(),
        body });
}

TEST(DamagedAni, LoopsAndAbsurdCountsAreRejectedCleanly)
{
    const Bytes cur = corpusFile("cur/valid/pillow-deerstalker.cur");
    std::vector<Case> cases;
    auto good = makeAni(2, 2, { cur, cur });
    EXPECT_NO_THROW(media::decodeAnimatedPointer(good));
    for (auto& c : truncations("built ani", good, 61))
        cases.push_back(c);
    cases.push_back({ "100000 frames", makeAni(100000, 2, { cur, cur }) });
    cases.push_back({ "5000 steps", makeAni(2, 5000, { cur, cur }) });
    cases.push_back({ "0 frames", makeAni(0, 2, { cur, cur }) });
    Bytes seq;
    for (int i = 0; i < 8; ++i)
        append32(seq, i % 2 ? 7 : 0);
    cases.push_back({ "seq names a missing frame", makeAni(2, 8, { cur, cur }, chunk("seq ", seq)) });
    std::vector<Bytes> many(300, cur);
    cases.push_back({ "300 icon chunks", makeAni(256, 256, many) });
    cases.push_back({ "icon holding an ani", makeAni(1, 1, { good }) });
    Bytes hugeChunk = good;
    put32(hugeChunk, 16, 0xFFFFFFF0); // anih size
    cases.push_back({ "anih claims 4 GB", hugeChunk });
    Bytes bigIcon = cur;
    put32(bigIcon, 22 + 4, 4096), put32(bigIcon, 22 + 8, 8192); // the DIB claims 4096 x 4096
    cases.push_back({ "icon of 4096 x 4096", makeAni(1, 1, { bigIcon }) });
    Bytes manyEntries = cur;
    put16(manyEntries, 4, 65535);
    cases.push_back({ "cursor directory of 65535 entries", makeAni(1, 1, { manyEntries }) });
    runCases(cases, aniDecoder().maxAllocation, aniDecoder().decode);
    for (size_t i = 1; i < cases.size(); ++i) {
        if (cases[i].name.find("cut") == std::string::npos) {
            EXPECT_THROW(media::decodeAnimatedPointer(cases[i].bytes), media::DecodeError) << cases[i].name;
        }
    }
}

TEST(DamagedCursor, NoneCrashes)
{
    std::vector<Case> cases;
    for (const char* name : { "cur/valid/pillow-mask_L.cur", "cur/valid/layan-Normal.cur" })
        for (auto& c : truncations(name, corpusFile(name), 41))
            cases.push_back(c);
    runCases(cases, cursorDecoder().maxAllocation, cursorDecoder().decode);
}

// A PNG chunk's checksum: CRC-32 of its type and data.
uint32_t pngCrc(const uint8_t* bytes, size_t length)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < length; ++i) {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = crc >> 1 ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

// PNG images inside cursors: cut short, a broken checksum, damaged compressed data, and headers claiming
// a picture too large for a pointer or with no pixels. Each is refused; none allocates for more than a
// pointer.
TEST(DamagedCursor, DamagedPngImagesAreRefused)
{
    const Bytes png = corpusFile("ani/ref/kde-kimageformats-test_1.png");
    const size_t at = 6 + 16; // past the cursor's own header and directory entry
    const Bytes good = cursorHoldingPng(png, 32, 32, 0, 0);
    ASSERT_NO_THROW(media::decodeCursor(good));
    // Big-endian bytes put at `offset` in the PNG; the checksum of the chunk starting at `chunk` mended.
    auto changed = [&](const std::string& name, size_t offset, uint32_t value, std::optional<size_t> chunk) {
        Bytes b = good;
        for (int i = 0; i < 4; ++i)
            b[at + offset + size_t(i)] = uint8_t(value >> (24 - 8 * i));
        if (chunk) {
            const size_t start = at + *chunk;
            const uint32_t length = uint32_t(b[start]) << 24 | uint32_t(b[start + 1]) << 16 | uint32_t(b[start + 2]) << 8 | b[start + 3];
            const uint32_t crc = pngCrc(&b[start + 4], 4 + length);
            for (int i = 0; i < 4; ++i)
                b[start + 8 + length + size_t(i)] = uint8_t(crc >> (24 - 8 * i));
        }
        return Case { name, b };
    };
    // In this file: IHDR at 8 (width at 16, height at 20), IDAT at 83 with 706 bytes, IEND at 801.
    ASSERT_EQ(png.size(), 813u);
    std::vector<Case> refused = {
        changed("header checksum broken", 29, 0, std::nullopt),
        changed("257 pixels wide", 16, 257, 8),
        changed("two billion pixels high", 20, 0x7FFFFFFF, 8),
        changed("no pixels", 16, 0, 8),
        changed("compressed data damaged", 120, 0xDEADBEEF, 83),
        changed("compressed data damaged, its checksum too", 120, 0xDEADBEEF, std::nullopt),
        { "cut within the image data", Bytes(good.begin(), good.end() - 40) },
    };
    for (const auto& c : refused)
        EXPECT_THROW(media::decodeCursor(c.bytes), media::DecodeError) << c.name;
    std::vector<Case> cases = refused;
    for (auto& c : truncations("png cursor", good, 7))
        cases.push_back(c);
    runCases(cases, cursorDecoder().maxAllocation, cursorDecoder().decode);
}
} // namespace
