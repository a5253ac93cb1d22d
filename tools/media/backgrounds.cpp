// SPDX-License-Identifier: GPL-3.0-or-later
// The three backgrounds: a sunny farmyard meadow, an evening sky over the hills and a quiet
// night. They stay soft and calm, so the white hens and their yellow letter labels stand out.
// Sizes are given for 1920 × 1080 and scale with the canvas.

#include <array>
#include <cmath>

#include "media_files.h"

namespace media {
namespace {

// A gently rolling line: a base height with a few long waves on it.
std::function<double(double)> hillLine(double base, std::vector<std::array<double, 3>> waves, double width) {
    return [=](double x) {
        double y = base;
        for (auto [amplitude, length, phase] : waves)
            y += amplitude * std::sin(x / width * 1920.0 / length * 2 * M_PI + phase);
        return y;
    };
}

std::function<Colour(int, int)> flat(Colour c) {
    return [c](int, int) { return c; };
}

// A cloud of overlapping soft puffs, flat along the bottom.
void cloud(Canvas& c, double x, double y, double size, Colour colour, double alpha) {
    const double puffs[][3] = {{0, 0, 1.0}, {-1.1, 0.25, 0.7}, {1.1, 0.2, 0.75}, {-0.45, -0.45, 0.75}, {0.5, -0.35, 0.8}};
    auto inside = [=](double px, double py) {
        if (py > y + size * 0.55)
            return false;
        for (auto& p : puffs)
            if (std::hypot(px - (x + p[0] * size), py - (y + p[1] * size)) <= p[2] * size)
                return true;
        return false;
    };
    c.fill(inside, int(x - 2 * size), int(y - 1.5 * size), int(x + 2 * size), int(y + size), colour, alpha);
}

void flower(Canvas& c, double x, double y, double r, Colour petal, Colour centre) {
    for (int i = 0; i < 5; ++i) {
        double a = i * 2 * M_PI / 5 - M_PI / 2;
        c.disc(x + std::cos(a) * r, y + std::sin(a) * r, r * 0.75, petal);
    }
    c.disc(x, y, r * 0.6, centre);
}

} // namespace

Canvas drawMeadow(int width, int height) {
    Canvas c(width, height);
    const double s = width / 1920.0;
    c.verticalGradient({{0.0, {112, 172, 226}}, {0.55, {196, 226, 244}}, {1.0, {196, 226, 244}}});

    // A soft sun and a few slow clouds.
    c.glow(1640 * s, 170 * s, 150 * s, 260 * s, {255, 250, 220}, 0.35);
    c.disc(1640 * s, 170 * s, 70 * s, {255, 244, 178});
    cloud(c, 360 * s, 200 * s, 70 * s, {255, 255, 255}, 0.85);
    cloud(c, 1050 * s, 130 * s, 55 * s, {255, 255, 255}, 0.75);
    cloud(c, 1290 * s, 330 * s, 40 * s, {255, 255, 255}, 0.6);

    // Far hills, then the near hill with the barn on it.
    c.fillBelow(hillLine(590 * s, {{{30 * s, 900, 0.5}, {14 * s, 380, 2.0}}}, width), flat({164, 206, 146}));
    auto nearHill = hillLine(680 * s, {{{36 * s, 1300, 2.6}, {10 * s, 470, 0.3}}}, width);
    c.fillBelow(nearHill, [&](int, int y) { return mix({136, 194, 104}, {104, 170, 80}, std::min(1.0, (y - 650 * s) / (430 * s))); });

    // The barn: red walls, a dark roof, a white-framed door and a round hay window.
    const double bx = 1300 * s, by = nearHill(1400 * s) + 8 * s, bw = 230 * s, bh = 150 * s;
    const Colour wall{192, 78, 62}, roof{112, 62, 52}, trim{250, 246, 236};
    c.fill([=](double x, double y) { return x >= bx && x <= bx + bw && y >= by - bh && y <= by; }, int(bx), int(by - bh), int(bx + bw) + 1,
           int(by) + 1, wall);
    auto roofShape = [=](double x, double y) {
        double mid = bx + bw / 2;
        return y >= by - bh - 95 * s && y <= by - bh + 8 * s && std::abs(x - mid) <= (y - (by - bh - 95 * s)) * 1.45 + 2 * s;
    };
    c.fill(roofShape, int(bx - 30 * s), int(by - bh - 100 * s), int(bx + bw + 30 * s), int(by - bh + 10 * s), roof);
    const double dx = bx + bw / 2 - 40 * s, dw = 80 * s, dh = 95 * s;
    c.fill([=](double x, double y) { return x >= dx && x <= dx + dw && y >= by - dh && y <= by; }, int(dx), int(by - dh), int(dx + dw) + 1,
           int(by) + 1, trim);
    c.fill([=](double x, double y) { return x >= dx + 6 * s && x <= dx + dw - 6 * s && y >= by - dh + 6 * s && y <= by; }, int(dx),
           int(by - dh), int(dx + dw) + 1, int(by) + 1, {160, 62, 50});
    for (double sign : {1.0, -1.0})   // the cross on the door
        c.fill([=](double x, double y) {
            double u = (x - dx) / dw, v = (by - y) / (dh - 6 * s);
            return v >= 0 && v <= 1 && std::abs((sign > 0 ? u : 1 - u) - v) * dw < 4 * s;
        }, int(dx), int(by - dh), int(dx + dw) + 1, int(by) + 1, trim);
    c.disc(bx + bw / 2, by - bh - 28 * s, 17 * s, trim);
    c.disc(bx + bw / 2, by - bh - 28 * s, 12 * s, {236, 196, 96});

    // A wooden fence across the meadow.
    const Colour wood{170, 128, 84}, woodDark{132, 96, 62};
    const double fenceTop = 800 * s, fenceBottom = 900 * s;
    for (double y : {fenceTop + 18 * s, fenceTop + 58 * s})
        c.fill([=](double, double py) { return py >= y && py <= y + 14 * s; }, 0, int(y), width - 1, int(y + 14 * s) + 1, woodDark);
    for (double x = 40 * s; x < width; x += 150 * s)
        c.fill([=](double px, double py) { return px >= x && px <= x + 18 * s && py >= fenceTop + std::max(0.0, 9 * s - std::abs(px - x - 9 * s)) &&
                                                  py <= fenceBottom; },
               int(x), int(fenceTop), int(x + 18 * s) + 1, int(fenceBottom) + 1, wood);

    // Flowers and a few tufts of grass, scattered thinly in the foreground.
    Random random(1920);
    const Colour petals[] = {{255, 255, 255}, {255, 236, 120}, {250, 190, 210}, {214, 196, 250}};
    for (int i = 0; i < 90; ++i) {
        double x = random.range(0, width), y = random.range(730 * s, height - 10 * s);
        double r = (4 + 5 * (y - 730 * s) / (350 * s)) * s;
        flower(c, x, y, r, petals[int(random.next() * 4)], {250, 196, 60});
    }
    for (int i = 0; i < 160; ++i) {
        double x = random.range(0, width), y = random.range(720 * s, height);
        for (double lean : {-0.5, 0.0, 0.5})
            c.fill([=](double px, double py) { return py <= y && py >= y - 16 * s && std::abs(px - x - lean * (y - py)) < 1.4 * s; },
                   int(x - 12 * s), int(y - 17 * s), int(x + 12 * s), int(y) + 1, {88, 150, 64}, 0.8);
    }
    return c;
}

Canvas drawSunset(int width, int height) {
    Canvas c(width, height);
    const double s = width / 1920.0;
    c.verticalGradient({{0.0, {64, 64, 128}}, {0.3, {140, 96, 150}}, {0.55, {236, 150, 130}}, {0.7, {252, 196, 128}}, {1.0, {252, 196, 128}}});

    // A few early stars, high up where the sky is already dark.
    Random random(1800);
    for (int i = 0; i < 60; ++i) {
        double y = random.range(0, 260 * s);
        c.disc(random.range(0, width), y, random.range(1.0, 2.0) * s, {255, 250, 230}, 0.8 * (1 - y / (300 * s)));
    }
    // Long thin clouds lit pink from below: streaks that swell in the middle and taper off.
    for (auto [x, y, w] : {std::array{420.0, 380.0, 300.0}, {1380.0, 300.0, 380.0}, {960.0, 470.0, 260.0}})
        for (auto [dx, dy, part] : {std::array{0.0, 0.0, 1.0}, {-0.35, -9.0, 0.55}, {0.3, 8.0, 0.6}}) {
            double cx = (x + dx * w) * s, cy = (y + dy) * s, half = w * part * s;
            c.fill([=](double px, double py) {
                double u = (px - cx) / half;
                return std::abs(u) <= 1 && std::abs(py - cy) <= 8 * s * (1 - u * u);
            }, int(cx - half), int(cy - 9 * s), int(cx + half) + 1, int(cy + 9 * s) + 1, {255, 190, 190}, 0.45);
        }

    // The sun going down behind the hills.
    c.glow(960 * s, 730 * s, 140 * s, 420 * s, {255, 226, 150}, 0.55);
    c.disc(960 * s, 730 * s, 120 * s, {255, 224, 150});

    // Hills in layers, darker towards the front.
    c.fillBelow(hillLine(700 * s, {{{40 * s, 1100, 1.0}, {15 * s, 420, 2.5}}}, width), flat({150, 100, 140}));
    c.fillBelow(hillLine(790 * s, {{{50 * s, 1500, 3.5}, {16 * s, 520, 1.2}}}, width), flat({112, 76, 120}));
    c.fillBelow(hillLine(900 * s, {{{45 * s, 1700, 0.8}, {12 * s, 600, 4.0}}}, width), flat({78, 54, 96}));

    // A lone round tree on the middle hill.
    const double tx = 560 * s;
    const double ty = hillLine(790 * s, {{{50 * s, 1500, 3.5}, {16 * s, 520, 1.2}}}, width)(tx);
    c.fill([=](double x, double y) { return std::abs(x - tx) <= 7 * s && y >= ty - 70 * s && y <= ty + 10 * s; }, int(tx - 8 * s),
           int(ty - 71 * s), int(tx + 8 * s), int(ty + 11 * s), {86, 58, 96});
    c.disc(tx, ty - 95 * s, 50 * s, {96, 66, 108});
    c.disc(tx - 35 * s, ty - 70 * s, 32 * s, {96, 66, 108});
    c.disc(tx + 36 * s, ty - 72 * s, 34 * s, {96, 66, 108});
    return c;
}

Canvas drawNight(int width, int height) {
    Canvas c(width, height);
    const double s = width / 1920.0;
    c.verticalGradient({{0.0, {14, 22, 56}}, {0.65, {44, 66, 116}}, {1.0, {44, 66, 116}}});

    // Stars of a few sizes, a handful of them twinkling with little crosses.
    Random random(2200);
    for (int i = 0; i < 220; ++i) {
        double x = random.range(0, width), y = random.range(0, 720 * s);
        double bright = random.range(0.35, 0.95) * (1 - 0.5 * y / (720 * s));
        c.disc(x, y, random.range(0.8, 2.0) * s, {255, 252, 230}, bright);
    }
    for (auto [x, y] : {std::pair{300.0, 150.0}, {820.0, 90.0}, {1120.0, 260.0}, {640.0, 380.0}, {1780.0, 430.0}}) {
        c.glow(x * s, y * s, 2 * s, 9 * s, {255, 250, 220}, 0.8);
        c.fill([=](double px, double py) {
            double u = std::abs(px - x * s), v = std::abs(py - y * s);
            return (u < 1.2 * s && v < 12 * s) || (v < 1.2 * s && u < 12 * s);
        }, int((x - 13) * s), int((y - 13) * s), int((x + 13) * s), int((y + 13) * s), {255, 250, 220}, 0.7);
    }

    // A crescent moon with a soft halo.
    const double mx = 1500 * s, my = 220 * s, mr = 80 * s;
    c.glow(mx, my, mr, 200 * s, {200, 210, 255}, 0.18);
    c.fill([=](double x, double y) { return std::hypot(x - mx, y - my) <= mr && std::hypot(x - mx - 38 * s, y - my + 22 * s) > mr * 0.9; },
           int(mx - mr) - 1, int(my - mr) - 1, int(mx + mr) + 1, int(my + mr) + 1, {252, 246, 214});

    // Dark hills, and a little house with a warm lit window.
    auto farHill = hillLine(760 * s, {{{35 * s, 1200, 2.0}, {12 * s, 430, 0.4}}}, width);
    c.fillBelow(farHill, flat({30, 52, 74}));
    c.fillBelow(hillLine(880 * s, {{{40 * s, 1600, 4.2}, {14 * s, 560, 1.5}}}, width), flat({20, 38, 52}));
    const double hx = 420 * s, hy = farHill(480 * s) + 6 * s;
    const Colour house{24, 40, 60};
    c.fill([=](double x, double y) {
        bool walls = x >= hx && x <= hx + 120 * s && y >= hy - 80 * s && y <= hy;
        bool roof = y >= hy - 140 * s && y < hy - 80 * s && std::abs(x - hx - 60 * s) <= (y - (hy - 140 * s)) * 1.25;
        return walls || roof;
    }, int(hx - 20 * s), int(hy - 141 * s), int(hx + 140 * s), int(hy) + 1, house);
    c.glow(hx + 60 * s, hy - 45 * s, 16 * s, 40 * s, {255, 200, 100}, 0.25);
    c.fill([=](double x, double y) { return std::abs(x - hx - 60 * s) <= 15 * s && std::abs(y - hy + 45 * s) <= 14 * s; },
           int(hx + 40 * s), int(hy - 62 * s), int(hx + 80 * s), int(hy - 28 * s), {255, 208, 112});
    c.fill([=](double x, double y) {
        return (std::abs(x - hx - 60 * s) <= 1.5 * s && std::abs(y - hy + 45 * s) <= 14 * s) ||
               (std::abs(y - hy + 45 * s) <= 1.5 * s && std::abs(x - hx - 60 * s) <= 15 * s);
    }, int(hx + 40 * s), int(hy - 62 * s), int(hx + 80 * s), int(hy - 28 * s), house);
    return c;
}

} // namespace media
