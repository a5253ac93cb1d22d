// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/play.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "toolkit/form.h"

namespace play {

namespace {

void put16(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

void put32(std::vector<uint8_t>& out, uint32_t v)
{
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

bool onScreen(const TGameForm& form, Point p) { return p.x >= 0 && p.y >= 0 && p.x < form.clientWidth() && p.y < form.clientHeight(); }

} // namespace

std::vector<uint8_t> silentWave(size_t samples)
{
    std::vector<uint8_t> out = {'R', 'I', 'F', 'F'};
    put32(out, uint32_t(36 + samples));
    for (char c : std::string("WAVEfmt "))
        out.push_back(uint8_t(c));
    put32(out, 16);
    put16(out, 1);     // PCM
    put16(out, 1);     // mono
    put32(out, 8000);  // samples per second
    put32(out, 8000);  // bytes per second
    put16(out, 1);     // block align
    put16(out, 8);     // bits per sample
    for (char c : std::string("data"))
        out.push_back(uint8_t(c));
    put32(out, uint32_t(samples));
    out.insert(out.end(), samples, 128);
    return out;
}

std::vector<uint8_t> plainBitmap(int width, int height, uint32_t rgb)
{
    const uint32_t rowBytes = (uint32_t(width) * 3 + 3) & ~3u;
    const uint32_t imageBytes = rowBytes * uint32_t(height);
    std::vector<uint8_t> out = {'B', 'M'};
    put32(out, 54 + imageBytes);
    put32(out, 0);
    put32(out, 54);
    put32(out, 40);
    put32(out, uint32_t(width));
    put32(out, uint32_t(height));
    put16(out, 1);
    put16(out, 24);
    put32(out, 0);
    put32(out, imageBytes);
    put32(out, 2835);
    put32(out, 2835);
    put32(out, 0);
    put32(out, 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            out.push_back(uint8_t(rgb));
            out.push_back(uint8_t(rgb >> 8));
            out.push_back(uint8_t(rgb >> 16));
        }
        out.insert(out.end(), rowBytes - uint32_t(width) * 3, 0);
    }
    return out;
}

std::optional<Point> touchPoint(const TGameForm& form, const toolkit::Element& element)
{
    const toolkit::Rect& r = element.bounds();
    // The centre first, then a grid over the whole rectangle.
    const Point centre{r.x + r.width / 2, r.y + r.height / 2};
    if (onScreen(form, centre) && form.elementAt(centre, false) == &element)
        return centre;
    for (int y = r.y; y < r.bottom(); y += 3)
        for (int x = r.x; x < r.right(); x += 3)
            if (onScreen(form, {x, y}) && form.elementAt({x, y}, false) == &element)
                return Point{x, y};
    return std::nullopt;
}

std::optional<Point> barePoint(const TGameForm& form)
{
    for (int y = form.clientHeight() - 2; y > 0; y -= 7)
        for (int x = form.clientWidth() - 2; x > 0; x -= 7) {
            const toolkit::Element* found = form.elementAt({x, y}, true);
            if (!found || found == form.Background)
                return Point{x, y};
        }
    return std::nullopt;
}

void settle(GameDriver& game) { game.runFor(0); }

void startRound(GameDriver& game)
{
    game.runFor(3000);
    game.click(*game.form().StartExitButton);
    settle(game);
}

bool touchHen(GameDriver& game, const Picture& hen)
{
    const std::optional<Point> bare = barePoint(game.form());
    if (!bare)
        return false;
    game.moveTo(bare->x, bare->y);
    settle(game);
    const std::optional<Point> onHen = touchPoint(game.form(), hen);
    if (!onHen)
        return false;
    game.moveTo(onHen->x, onHen->y);
    settle(game);
    return true;
}

bool tapHen(GameDriver& game, const Picture& hen)
{
    const std::optional<Point> onHen = touchPoint(game.form(), hen);
    if (!onHen)
        return false;
    game.tap(onHen->x, onHen->y);
    settle(game);
    return true;
}

void swipe(GameDriver& game, const std::vector<Point>& through)
{
    constexpr int Step = 6;
    if (through.empty())
        return;
    game.fingerDown(through.front().x, through.front().y);
    for (size_t i = 1; i < through.size(); ++i) {
        const Point from = through[i - 1];
        const Point to = through[i];
        const int steps = std::max(std::abs(to.x - from.x), std::abs(to.y - from.y)) / Step + 1;
        for (int k = 1; k <= steps; ++k)
            game.fingerMove(from.x + (to.x - from.x) * k / steps, from.y + (to.y - from.y) * k / steps);
    }
    game.fingerUp(through.back().x, through.back().y);
    settle(game);
}

void catchUntilLevelChange(GameDriver& game)
{
    const int level = game.state().Level;
    for (int attempt = 0; game.state().Level == level; ++attempt) {
        ASSERT_LT(attempt, 1000) << "level " << level << " could not be cleared";
        bool touched = false;
        for (Picture* hen : game.form().hens())
            if (hen->visible() && TGameForm::isLiveHen(*hen) && touchHen(game, *hen)) {
                touched = true;
                break;
            }
        // Nothing within reach: let the hens fly on a little.
        if (!touched)
            game.runFor(80);
    }
}

void finishLevelChange(GameDriver& game)
{
    for (int wait = 0; game.state().LevelChangeBusy; ++wait) {
        ASSERT_LT(wait, 100) << "the level change to " << game.state().Level << " does not end";
        game.runFor(100);
    }
}

void clearLevel(GameDriver& game)
{
    catchUntilLevelChange(game);
    if (!::testing::Test::HasFatalFailure())
        finishLevelChange(game);
}

void playToLevel(GameDriver& game, int level)
{
    while (game.state().Level < level && !game.finished()) {
        clearLevel(game);
        if (::testing::Test::HasFatalFailure())
            return;
    }
}

} // namespace play
