// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the game's built-in pictures and writes them as BMP files into src/art/.
//
// Not part of the normal build: the BMPs are kept in the tree and embedded from there.
// After changing a picture here, rebuild them with
//     cmake --build build --target update_artwork
// (or build `draw_artwork` and run it with the output folder as its argument), look at the
// result, and commit the changed BMPs together with this file.
//
// Each picture is pixel art on an exact key colour: the key fills everything around the
// figure, including the bottom-left pixel, and the figure has a clean one-pixel outline
// because nothing can be blended against the key.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "../common/little_endian.h"
#include "sprite.h"

namespace {

using namespace artwork;

// ---- BMP output ------------------------------------------------------------------------

// Writes a BITMAPINFOHEADER bitmap, bottom-up, at 24, 8 or 4 bits per pixel. For the
// palette depths the palette is built from the colours the sprite uses, key colour first,
// and padded with black to the full 256 or 16 entries.
void writeBmp(const Sprite& s, int bits, const std::filesystem::path& path) {
    std::vector<Rgb> palette;
    std::map<Rgb, int> index;
    if (bits < 24) {
        palette.push_back(s.key());
        for (int y = 0; y < s.height(); ++y)
            for (int x = 0; x < s.width(); ++x)
                if (std::find(palette.begin(), palette.end(), s.at(x, y)) == palette.end())
                    palette.push_back(s.at(x, y));
        size_t entries = size_t(1) << bits;
        if (palette.size() > entries)
            throw std::runtime_error(path.string() + ": too many colours for " + std::to_string(bits) + " bits");
        for (size_t i = 0; i < palette.size(); ++i)
            index[palette[i]] = int(i);
        palette.resize(entries, Rgb{0, 0, 0});
    }

    uint32_t rowBytes = (uint32_t(s.width()) * uint32_t(bits) + 31) / 32 * 4;
    uint32_t imageBytes = rowBytes * uint32_t(s.height());
    uint32_t offset = 14 + 40 + uint32_t(palette.size()) * 4;

    std::vector<uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    put32(out, offset + imageBytes);
    put32(out, 0);
    put32(out, offset);
    put32(out, 40);
    put32(out, uint32_t(s.width()));
    put32(out, uint32_t(s.height()));
    put16(out, 1);
    put16(out, uint32_t(bits));
    put32(out, 0);       // BI_RGB
    put32(out, imageBytes);
    put32(out, 3780);    // 96 dpi
    put32(out, 3780);
    put32(out, uint32_t(palette.size()));
    put32(out, 0);
    for (Rgb c : palette) {
        out.push_back(c.b);
        out.push_back(c.g);
        out.push_back(c.r);
        out.push_back(0);
    }
    for (int y = s.height() - 1; y >= 0; --y) {
        std::vector<uint8_t> row(rowBytes, 0);
        for (int x = 0; x < s.width(); ++x) {
            Rgb c = s.at(x, y);
            if (bits == 24) {
                row[size_t(x) * 3] = c.b;
                row[size_t(x) * 3 + 1] = c.g;
                row[size_t(x) * 3 + 2] = c.r;
            } else if (bits == 8) {
                row[size_t(x)] = uint8_t(index.at(c));
            } else {
                row[size_t(x) / 2] |= uint8_t(index.at(c) << (x % 2 ? 0 : 4));
            }
        }
        out.insert(out.end(), row.begin(), row.end());
    }

    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(out.data()), std::streamsize(out.size()));
    if (!file)
        throw std::runtime_error("cannot write " + path.string());
}

// ---- Colours -----------------------------------------------------------------------------

constexpr Rgb kMagenta{255, 0, 255};
constexpr Rgb kBlue{0, 0, 255};
constexpr Rgb kRed{255, 0, 0};

constexpr Rgb kInk{52, 36, 36};          // outlines: a warm near-black
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kBlack{16, 16, 16};

// ---- The life icon: a friendly green crocodile's head, looking right -------------------

Sprite drawCrocodile() {
    Sprite s(32, 32, kMagenta);
    const Rgb ink{18, 64, 24};
    const Rgb green{82, 178, 62};
    const Rgb dark{52, 132, 44};
    const Rgb light{150, 214, 102};
    const Rgb jaw{164, 216, 112};

    // Skull, long snout and lower jaw.
    s.ellipse(10.5, 18.5, 9.5, 9.0, green);
    s.polygon({{9, 11}, {26, 12}, {29.5, 14}, {30.5, 17}, {30, 20}, {12, 21}}, green);
    s.polygon({{6, 21}, {28, 21}, {29.5, 23}, {28, 25.5}, {14, 27.5}, {7, 26}}, jaw);
    s.ellipse(10.5, 21.5, 8.0, 6.0, jaw);
    s.polygon({{9, 11}, {26, 12}, {29.5, 14}, {30.5, 17}, {30, 20}, {12, 20}}, green);
    s.ellipse(10.0, 16.5, 8.5, 5.5, green);
    // Eye bump on top of the head and a nostril bump at the tip of the snout.
    s.ellipse(11.0, 8.5, 6.5, 6.5, green);
    s.ellipse(26.5, 12.0, 3.0, 2.5, green);
    // Back-of-head scutes.
    s.polygon({{1.5, 14}, {3, 11}, {5, 13}}, dark);
    s.polygon({{0.5, 18}, {1.5, 15.5}, {3.5, 17}}, dark);
    s.outline(ink);

    // Big friendly eye: white with a pupil looking forward, a shine, and a lid line.
    s.ellipse(11.5, 8.5, 4.2, 4.6, kWhite);
    s.ellipse(13.0, 9.0, 2.0, 2.6, kBlack);
    s.set(13, 8, kWhite);
    s.line(8, 4, 14, 4, ink);
    // Nostril.
    s.rect(26, 11, 27, 11, ink);
    // Smile: a long mouth line curling up at the back, with little teeth peeking down.
    s.line(5, 20, 7, 22, ink);
    s.line(8, 23, 13, 23, ink);
    s.line(14, 22, 28, 21, ink);
    for (int x : {11, 15, 19, 23, 27}) {
        int y = x < 14 ? 24 : 23;
        s.set(x, y, kWhite);
        s.set(x + 1, y, kWhite);
        s.set(x, y + 1, kWhite);
    }
    // Cheek highlight and a few darker scales on the snout.
    s.set(5, 12, light);
    s.set(6, 11, light);
    s.set(7, 11, light);
    s.set(18, 14, dark);
    s.set(21, 15, dark);
    s.set(19, 17, dark);
    s.set(23, 17, dark);
    // Rosy cheek.
    s.set(4, 19, {236, 140, 120});
    s.set(5, 19, {236, 140, 120});
    return s;
}

// ---- The hen, flying to the right with her wings up ---------------------------------------

Sprite drawHen() {
    Sprite s(59, 37, kBlue);
    const Rgb body{255, 255, 252};
    const Rgb shade{222, 220, 214};
    const Rgb wing{246, 238, 222};
    const Rgb wingShade{212, 196, 170};
    const Rgb farWingLine{176, 156, 128};
    const Rgb comb{228, 30, 36};
    const Rgb beak{255, 190, 20};
    const Rgb feet{240, 140, 20};

    // Far wing, behind the body and a little darker, its feathers peeking out forward.
    for (auto [degrees, length] : {std::pair{6.0, 15.0}, {20.0, 14.0}, {34.0, 11.0}}) {
        double a = degrees * M_PI / 180.0;
        double half = length / 2;
        Shape f = inTurnedEllipse(31.0 + (half + 1) * std::sin(a), 19.0 - (half + 1) * std::cos(a), 2.8, half, a);
        s.fill(f, wingShade);
        s.ring(f, farWingLine);
    }
    // Tail: a fan of three feathers pointing up and back.
    s.polygon({{16, 24}, {4, 13}, {6, 10}, {10, 11}, {20, 19}}, shade);
    s.polygon({{16, 22}, {7, 7}, {10, 5}, {13, 8}, {22, 19}}, body);
    // Body, neck and head.
    s.ellipse(27.0, 24.0, 14.5, 9.5, body);
    s.polygon({{34, 22}, {38, 12}, {46, 12}, {42, 26}}, body);
    s.ellipse(44.5, 13.5, 7.0, 6.5, body);
    // Comb on top of the head and the beak in front of it.
    s.ellipse(41.0, 6.5, 2.2, 2.2, comb);
    s.ellipse(44.5, 5.0, 2.4, 2.6, comb);
    s.ellipse(48.0, 6.5, 2.2, 2.2, comb);
    s.polygon({{50, 11}, {56.5, 14}, {50, 17}}, beak);
    // Feet tucked back under the body.
    s.line(24, 33, 21, 35, feet);
    s.line(30, 33, 27, 35, feet);
    s.set(20, 35, feet);
    s.set(26, 35, feet);
    s.outline(kInk);

    // Near wing, raised high: five long feathers fanned up and back from the shoulder,
    // drawn back to front so each feather's edge shows on the one behind it.
    const double pivotX = 27.0, pivotY = 20.0;
    std::vector<Shape> feathers;
    for (auto [degrees, length] : {std::pair{-62.0, 15.0}, {-45.0, 17.0}, {-28.0, 18.0}, {-12.0, 17.5}, {4.0, 15.0}}) {
        double a = degrees * M_PI / 180.0;
        double half = length / 2;
        feathers.push_back(inTurnedEllipse(pivotX + (half + 1) * std::sin(a), pivotY - (half + 1) * std::cos(a), 3.0, half, a));
    }
    Shape base = inEllipse(26.5, 17.5, 7.5, 5.0);
    Shape wingShape = base;
    for (const Shape& f : feathers)
        wingShape = either(wingShape, f);
    for (const Shape& f : feathers) {
        s.fill(f, wing);
        s.ring(f, wingShade);
    }
    s.fill(base, wing);
    s.ring(wingShape, kInk);
    s.outline(kInk);

    // Soft shading along the belly.
    s.line(19, 31, 33, 31, shade);
    s.line(15, 29, 18, 30, shade);
    s.line(34, 30, 37, 29, shade);
    // Wattle under the beak.
    s.ellipse(49.5, 18.5, 1.5, 2.0, comb);
    // Beak line and the eye with its shine.
    s.line(51, 14, 54, 14, {200, 120, 10});
    s.rect(46, 11, 47, 13, kBlack);
    s.set(46, 11, kWhite);
    // Rosy cheek.
    s.set(44, 16, {255, 176, 170});
    s.set(45, 16, {255, 176, 170});
    return s;
}

// ---- The ball: a red ball with eyes and an open, toothed mouth, facing right -------------

Sprite drawBall() {
    Sprite s(36, 36, kBlue);
    const Rgb red{226, 34, 34};
    const Rgb dark{160, 16, 24};
    const Rgb light{255, 120, 110};
    const Rgb throat{90, 0, 10};
    const Rgb tongue{250, 110, 140};

    s.ellipse(17.5, 18.0, 16.0, 16.0, red);
    // Shading on the lower left, a highlight on the upper left.
    s.fill([](double x, double y) {
        double dx = x - 17.5, dy = y - 18.0;
        double d = std::sqrt(dx * dx + dy * dy);
        return d > 12.5 && d <= 16.0 && dx < 4 && dy > -2;
    }, dark);
    // The open mouth: a wedge cut into the right side.
    s.polygon({{14, 21}, {36, 13}, {36, 31}}, kBlue);
    s.outline(kInk);
    s.polygon({{15.5, 21}, {34, 14.5}, {34, 29}}, throat);
    s.ellipse(25.0, 25.5, 5.0, 2.3, tongue);
    // Pointed teeth along the upper and lower lip.
    for (int i = 0; i < 3; ++i) {
        int x = 22 + i * 4;
        double upper = 21 - (x - 14) * 8.0 / 22;
        double lower = 21 + (x - 14) * 10.0 / 22;
        s.polygon({{x - 1.5, upper + 0.5}, {x + 1.5, upper - 0.5}, {x + 0.5, upper + 3.2}}, kWhite);
        s.polygon({{x - 1.0, lower + 0.5}, {x + 2.0, lower + 1.0}, {x + 0.5, lower - 2.6}}, kWhite);
    }
    s.ellipse(8.5, 9.5, 3.5, 2.5, light);
    s.set(7, 9, kWhite);
    s.set(8, 9, kWhite);
    // Two big eyes looking ahead, with cheeky brows.
    s.ellipse(16.0, 10.5, 3.6, 4.2, kWhite);
    s.ellipse(24.0, 9.5, 3.6, 4.2, kWhite);
    s.ellipseRing(16.0, 10.5, 3.6, 4.2, kInk);
    s.ellipseRing(24.0, 9.5, 3.6, 4.2, kInk);
    s.rect(17, 10, 18, 12, kBlack);
    s.rect(25, 9, 26, 11, kBlack);
    s.line(12, 4, 17, 5, kInk);
    s.line(21, 3, 26, 2, kInk);
    return s;
}

// ---- The dust cloud: a round cloud of green and white specks -----------------------------

Sprite drawDust() {
    Sprite s(77, 77, kRed);
    const Rgb white{255, 255, 255};
    const std::array<Rgb, 6> greens = {Rgb{232, 250, 222}, Rgb{180, 236, 150}, Rgb{120, 210, 96},
                                       Rgb{64, 176, 70},   Rgb{34, 132, 52},   Rgb{20, 92, 40}};
    // The cloud's shape: a big round middle with puffs around it.
    struct Puff { double x, y, r; };
    const std::array<Puff, 9> puffs = {Puff{38, 39, 22}, {22, 30, 12}, {36, 20, 13}, {53, 26, 12}, {58, 43, 12},
                                       {48, 57, 12},     {28, 56, 12}, {17, 45, 11}, {38, 38, 18}};
    auto depth = [&](double x, double y) {
        double best = -1e9;   // > 0 inside the cloud, in pixels from its edge
        for (const Puff& p : puffs)
            best = std::max(best, p.r - std::hypot(x - p.x, y - p.y));
        return best;
    };
    // A fixed pseudo-random sequence, so the picture is the same on every run.
    uint32_t seed = 20240611u;
    auto next = [&seed]() {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) / double(1u << 24);
    };
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x) {
            double d = depth(x + 0.5, y + 0.5);
            // Specks thin out towards the edge and a few fly loose just outside it.
            double density = d > 4 ? 0.62 : d > 0 ? 0.35 : d > -4 ? 0.08 : 0.0;
            if (next() >= density)
                continue;
            // Light from the upper left: white and pale green there, deeper greens below right.
            double light = ((38 - x) + (38 - y)) / 76.0 + (next() - 0.5) * 1.1;
            size_t i = light > 0.45 ? 0 : light > 0.2 ? 1 : light > -0.05 ? 2 : light > -0.3 ? 3 : light > -0.55 ? 4 : 5;
            s.set(x, y, next() < 0.12 ? white : greens[i]);
        }
    // A few white sparkles.
    for (auto [x, y] : {std::pair{26, 24}, {50, 30}, {33, 50}, {55, 50}, {40, 36}, {19, 40}, {42, 16}}) {
        s.set(x, y, white);
        s.set(x - 1, y, white);
        s.set(x + 1, y, white);
        s.set(x, y - 1, white);
        s.set(x, y + 1, white);
    }
    return s;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    try {
        std::filesystem::path dir = argv[1];
        std::filesystem::create_directories(dir);
        Sprite hen = drawHen();
        Sprite ball = drawBall();
        writeBmp(drawCrocodile(), 24, dir / "tavro.bmp");
        writeBmp(hen, 24, dir / "vogel_right.bmp");
        writeBmp(hen.mirrored(), 24, dir / "vogel_left.bmp");
        writeBmp(ball, 8, dir / "ball_right.bmp");
        writeBmp(ball.mirrored(), 8, dir / "ball_left.bmp");
        writeBmp(drawDust(), 4, dir / "vogel_dust.bmp");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "draw_artwork: %s\n", e.what());
        return 1;
    }
    return 0;
}
