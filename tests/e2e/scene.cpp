// SPDX-License-Identifier: GPL-3.0-or-later
#include "scene.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace e2e::scene {
namespace {

// The hens' places in the 792 x 573 window of the game's design.
constexpr int designLeft[8] = {98, 656, 14, 488, 336, 373, 676, 612};
constexpr int designTop[8] = {138, 477, 268, 222, 475, 91, 125, 329};

// p * q / r rounded to the nearest integer, halves away from zero.
int mulDiv(int p, int q, int r)
{
    return int(std::lround(double(p) * q / r));
}

bool croc(Rgb c)
{
    return c.g > 140 && c.g - c.r > 50 && c.g - c.b > 50;
}

bool light(Rgb c)
{
    return c.r >= 200 && c.g >= 200 && c.b >= 200 && std::abs(c.r - c.b) < 12;
}

} // namespace

Box hen(int k, int screenWidth, int screenHeight, int width, int height)
{
    const int left = mulDiv(designLeft[k - 1] + 29, screenWidth, 792) - 29;
    const int top = mulDiv(designTop[k - 1] + 18, screenHeight, 573) - 18;
    return {left, top, width, height};
}

Box label(const Box& hen)
{
    return {hen.x, hen.y + hen.height, hen.width, 22};
}

Box barePoint(int screenWidth, int screenHeight)
{
    for (int y = 80; y < screenHeight - 40; y += 10) {
        for (int x = 240; x < screenWidth - 40; x += 10) {
            const Box around{x - 30, y - 30, 60, 60};
            bool free = !around.overlaps(statusCorner);
            for (int k = 1; k <= 8 && free; ++k) {
                const Box h = hen(k, screenWidth, screenHeight, bigHenWidth, bigHenHeight);
                free = !around.overlaps(h) && !around.overlaps(label(h));
            }
            if (free) {
                return {x, y, 1, 1};
            }
        }
    }
    return {screenWidth / 2, 60, 1, 1};
}

bool startButtonShown(const Shot& shot)
{
    // The flat button face, with the caption in maroon.
    return shot.share(startButton, [](Rgb c) { return near(c, btnFace, 6); }) > 0.5 &&
           shot.count(startButton, [](Rgb c) { return c.r > 90 && c.g < 60 && c.b < 60; }) >= 10;
}

bool lifeIconShown(const Shot& shot, Box icon)
{
    return shot.count(icon, croc) >= 60;
}

bool statusCornerShown(const Shot& shot)
{
    return startButtonShown(shot) && lifeIconShown(shot, lifeIcon3) && lifeIconShown(shot, lifeIcon2) && henCountFill(shot) > 20;
}

bool labelShown(const Shot& shot, Box label)
{
    return shot.share(label, [](Rgb c) { return near(c, infoBk, 6); }) > 0.4 &&
           shot.count(label, [](Rgb c) { return c.b > 90 && c.r < 80 && c.g < 80; }) >= 8;
}

bool henShown(const Shot& shot, const Shot& emptyScene, Box hen)
{
    return shot.changed(emptyScene, hen) > 0.25;
}

bool henGone(const Shot& shot, const Shot& emptyScene, Box hen)
{
    return shot.changed(emptyScene, hen) < 0.03 && shot.changed(emptyScene, label(hen)) < 0.03;
}

int ballPixels(const Shot& shot, Box area)
{
    return shot.count(area, [](Rgb c) { return near(c, ballRed, 10); });
}

int dustPixels(const Shot& shot, Box area)
{
    return shot.count(area, [](Rgb c) {
        return near(c, {120, 210, 96}, 4) || near(c, {64, 176, 70}, 4) || near(c, {180, 236, 150}, 4) || near(c, {232, 250, 222}, 4);
    });
}

int henCountFill(const Shot& shot)
{
    int rows = 0;
    for (int y = henCountBar.y; y < henCountBar.y + henCountBar.height; ++y) {
        rows += near(shot.at(henCountBar.centreX(), y), boxTitle, 30) ? 1 : 0;
    }
    return rows;
}

bool countdownShown(const Shot& shot)
{
    return shot.share(shot.whole(), [](Rgb c) { return near(c, infoBk, 6); }) > 0.6 &&
           shot.count(shot.whole(), [](Rgb c) { return near(c, green, 30); }) >= 1000;
}

double windowColourShare(const Shot& shot, Rgb colour)
{
    return shot.share(shot.whole(), [&](Rgb c) { return near(c, colour, 4); });
}

std::optional<Box> messageBox(const Shot& shot, BoxKind kind)
{
    // The title bar: rows that are mostly the title colour, its text aside.
    int top = -1, bandRows = 0, left = shot.width(), right = 0;
    for (int y = 0; y < shot.height(); ++y) {
        int n = 0, first = shot.width(), end = 0;
        for (int x = 0; x < shot.width(); ++x) {
            if (near(shot.at(x, y), boxTitle, 10)) {
                ++n;
                first = std::min(first, x);
                end = x + 1;
            }
        }
        if (n >= 200) {
            if (top < 0) {
                top = y;
            }
            ++bandRows;
            left = std::min(left, first);
            right = std::max(right, end);
        } else if (top >= 0) {
            break;
        }
    }
    if (bandRows < 12) {
        return std::nullopt;
    }
    int bottom = top + bandRows;
    while (bottom < shot.height() && light(shot.at(left + 4, bottom))) {
        ++bottom;
    }
    const Box outline{left, top, right - left, bottom - top};
    const Box body{left, top + bandRows, right - left, bottom - top - bandRows};
    const int icon = kind == BoxKind::help ? shot.count(body, [](Rgb c) { return c.b > 150 && c.r < 60 && c.g < 140; })
                                           : shot.count(body, [](Rgb c) { return c.r > 220 && c.g > 160 && c.b < 80; });
    if (body.height < 60 || icon < 100) {
        return std::nullopt;
    }
    return outline;
}

Box okButton(const Box& box)
{
    // 92 x 30, centred in the strip of 50 pixels along the bottom.
    return {box.centreX() - 46, box.y + box.height - 1 - 40, 92, 30};
}

bool drawnPointerAt(const Shot& shot, int x, int y)
{
    const auto yellow = [](Rgb c) { return near(c, Rgb{255, 214, 40}, 30) || near(c, Rgb{236, 168, 20}, 30); };
    return shot.count({x, y + 4, 12, 14}, yellow) >= 25;
}

Shot withoutDrawnPointer(const Shot& shot, const Shot& under, int x, int y)
{
    // The image is 32 x 32 with the hot spot at its pixel (1, 1).
    Shot copy = shot;
    const Box square{x - 1, y - 1, 32, 32};
    for (int py = std::max(square.y, 0); py < std::min(square.y + square.height, shot.height()); ++py) {
        for (int px = std::max(square.x, 0); px < std::min(square.x + square.width, shot.width()); ++px) {
            copy.set(px, py, under.at(px, py));
        }
    }
    return copy;
}

} // namespace e2e::scene
