// SPDX-License-Identifier: GPL-3.0-or-later
// The animated pointer: a little yellow chick shaped as an arrow, its beak the tip, with a
// star twinkling beside it. Written as a Windows animated cursor: a RIFF "ACON" file with
// "anih", "rate" and "seq " chunks and a "LIST" "fram" of "icon" chunks, each icon a
// complete CUR file with one 32 × 32, 32-bit image and its AND mask.

#include <array>
#include <cmath>

#include "../common/polygon.h"
#include "media_files.h"

namespace media {
namespace {

constexpr int kSize = 32;
constexpr int kHotX = 1, kHotY = 1;   // the beak's tip

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 0;
};

using Frame = std::array<std::array<Rgba, kSize>, kSize>;   // [y][x]

constexpr Rgba kInk{58, 36, 20, 255};
constexpr Rgba kYellow{255, 214, 40, 255};
constexpr Rgba kYellowShade{236, 168, 20, 255};
constexpr Rgba kBeak{255, 132, 20, 255};
constexpr Rgba kWhite{255, 255, 255, 255};
constexpr Rgba kGold{255, 236, 90, 255};

bool insideArrow(double x, double y) {
    // The classic pointer outline: tip at the top left, a notch and a short tail.
    static const std::vector<std::pair<double, double>> pts = {
        {1, 1}, {1, 20}, {5.5, 16}, {9, 24}, {12.5, 22.5}, {9, 15}, {15, 15}};
    return insidePolygon(pts, x, y);
}

// Every clear pixel that touches an opaque one side-on becomes outline.
void outline(Frame& f) {
    Frame copy = f;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            if (copy[size_t(y)][size_t(x)].a != 0)
                continue;
            auto opaque = [&](int px, int py) {
                return px >= 0 && py >= 0 && px < kSize && py < kSize && copy[size_t(py)][size_t(px)].a == 255;
            };
            if (opaque(x - 1, y) || opaque(x + 1, y) || opaque(x, y - 1) || opaque(x, y + 1))
                f[size_t(y)][size_t(x)] = kInk;
        }
}

Frame drawFrame(int star, bool blink) {
    Frame f{};
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            if (insideArrow(x + 0.5, y + 0.5))
                f[size_t(y)][size_t(x)] = x + y <= 5 ? kBeak : kYellow;

    // The twinkling star up to the right of the chick: it grows, shines and shrinks.
    const int sx = 22, sy = 7;
    auto put = [&f](int x, int y, Rgba c) { f[size_t(y)][size_t(x)] = c; };
    if (star >= 0) {
        put(sx, sy, kWhite);
        for (int i = 1; i <= star; ++i) {
            Rgba c = i == star ? kGold : kWhite;
            put(sx - i, sy, c);
            put(sx + i, sy, c);
            put(sx, sy - i, c);
            put(sx, sy + i, c);
        }
        if (star >= 3) {
            put(sx - 1, sy - 1, kGold);
            put(sx + 1, sy - 1, kGold);
            put(sx - 1, sy + 1, kGold);
            put(sx + 1, sy + 1, kGold);
        }
    }
    outline(f);

    // The chick's face and wing, drawn inside the outline.
    if (blink) {
        put(4, 8, kInk);
        put(5, 8, kInk);
    } else {
        put(4, 7, kInk);
        put(5, 7, kInk);
        put(4, 8, kInk);
        put(5, 8, kInk);
        put(4, 7, kWhite);
    }
    put(2, 4, kInk);   // the line of the beak
    put(3, 3, kInk);
    for (auto [x, y] : {std::pair{4, 13}, {5, 14}, {6, 14}, {7, 14}, {5, 12}})
        put(x, y, kYellowShade);
    // A soft shadow down and to the right, so the pointer stands out on light colours.
    Frame shaded = f;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            if (f[size_t(y)][size_t(x)].a == 0 && x >= 2 && y >= 2 && f[size_t(y - 2)][size_t(x - 2)].a == 255)
                shaded[size_t(y)][size_t(x)] = Rgba{0, 0, 0, 70};
    return shaded;
}

std::vector<uint8_t> curFile(const Frame& f) {
    const uint32_t maskRow = 4;   // 32 one-bit pixels
    const uint32_t imageBytes = 40 + kSize * kSize * 4 + maskRow * kSize;
    std::vector<uint8_t> out;
    put16(out, 0);
    put16(out, 2);   // cursor
    put16(out, 1);   // one image
    out.push_back(kSize);
    out.push_back(kSize);
    out.push_back(0);
    out.push_back(0);
    put16(out, kHotX);
    put16(out, kHotY);
    put32(out, imageBytes);
    put32(out, 22);
    put32(out, 40);
    put32(out, kSize);
    put32(out, kSize * 2);   // colour image and mask stacked
    put16(out, 1);
    put16(out, 32);
    put32(out, 0);
    put32(out, kSize * kSize * 4 + maskRow * kSize);
    put32(out, 0);
    put32(out, 0);
    put32(out, 0);
    put32(out, 0);
    for (int y = kSize - 1; y >= 0; --y)
        for (int x = 0; x < kSize; ++x) {
            Rgba c = f[size_t(y)][size_t(x)];
            out.push_back(c.b);
            out.push_back(c.g);
            out.push_back(c.r);
            out.push_back(c.a);
        }
    // AND mask: 1 where the screen shows through.
    for (int y = kSize - 1; y >= 0; --y)
        for (int byte = 0; byte < 4; ++byte) {
            uint8_t bits = 0;
            for (int bit = 0; bit < 8; ++bit)
                if (f[size_t(y)][size_t(byte * 8 + bit)].a == 0)
                    bits |= uint8_t(0x80 >> bit);
            out.push_back(bits);
        }
    return out;
}

void chunk(std::vector<uint8_t>& out, const char (&tag)[5], const std::vector<uint8_t>& data) {
    putTag(out, tag);
    put32(out, uint32_t(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    if (data.size() % 2)
        out.push_back(0);
}

} // namespace

std::vector<uint8_t> animatedCursor() {
    // Star size per frame (-1: no star) and whether the chick blinks; then each frame's
    // time in 1/60 s.
    const std::array<int, 6> stars = {-1, 0, 1, 2, 3, 1};
    const std::array<uint32_t, 6> jiffies = {24, 6, 6, 6, 10, 6};
    const int blinkFrame = 5;
    const uint32_t frames = stars.size();

    std::vector<uint8_t> anih;
    put32(anih, 36);
    put32(anih, frames);   // frames stored
    put32(anih, frames);   // steps shown
    put32(anih, 0);        // width, height, bit count, planes: taken from the icons
    put32(anih, 0);
    put32(anih, 0);
    put32(anih, 0);
    put32(anih, 8);        // default rate; the "rate" chunk gives each step its own
    put32(anih, 3);        // frames are icons; a sequence is given

    std::vector<uint8_t> rate, seq;
    for (uint32_t i = 0; i < frames; ++i) {
        put32(rate, jiffies[i]);
        put32(seq, i);
    }

    std::vector<uint8_t> fram;
    putTag(fram, "fram");
    for (uint32_t i = 0; i < frames; ++i)
        chunk(fram, "icon", curFile(drawFrame(stars[i], int(i) == blinkFrame)));

    std::vector<uint8_t> body;
    putTag(body, "ACON");
    chunk(body, "anih", anih);
    chunk(body, "rate", rate);
    chunk(body, "seq ", seq);
    chunk(body, "LIST", fram);

    std::vector<uint8_t> out;
    chunk(out, "RIFF", body);
    return out;
}

} // namespace media
