// SPDX-License-Identifier: GPL-3.0-or-later
// The screen the game covers: monitors that change while it runs, and the desktop's scale.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

#include "support/game_driver.h"
#include "support/media_folder.h"
#include "support/play.h"

namespace {

TEST(ScreenChange, TheWindowAndBackgroundCoverTheNewScreenAndTheRoundGoesOn)
{
    GameDriver game;
    game.runFor(3000);
    game.click(*game.form().StartExitButton);
    game.runFor(2000);
    ASSERT_TRUE(game.form().ZeitTimer->enabled());
    const int hensBefore = game.state().HensLeft;

    game.desktop().changeScreen({1920, 1080});
    game.runFor(100);

    EXPECT_EQ(game.form().bounds(), (toolkit::Rect{0, 0, 1920, 1080}));
    EXPECT_EQ(game.form().Background->bounds(), (toolkit::Rect{0, 0, 1920, 1080}));
    EXPECT_EQ(game.desktop().frameSize(), (platform::Size{1920, 1080}));
    EXPECT_TRUE(game.form().ZeitTimer->enabled());
    EXPECT_EQ(game.state().HensLeft, hensBefore);
    for (const toolkit::Picture* hen : game.form().hens())
        if (hen->visible()) {
            EXPECT_LE(hen->left() + hen->width() / 2, 1920);
            EXPECT_LE(hen->top() + hen->height() / 2, 1080);
        }
}

// Each letter right under its hen, as wide as the hen.
void expectLettersUnderTheirHens(const TGameForm& form)
{
    for (size_t k = 0; k < 8; ++k) {
        const toolkit::Rect& hen = form.hens()[k]->bounds();
        EXPECT_EQ(form.labels()[k]->bounds(), (toolkit::Rect{hen.x, hen.bottom(), hen.width, form.labels()[k]->height()})) << "Label" << k + 1;
    }
}

// A screen changed while the hens stand still (level 1, then paused in level 9): the letters
// follow their hens at once, and the frame of window colour that levels 6 to 9 uncovered stays
// around the background on the new screen.
TEST(ScreenChange, LettersFollowTheirHensAtOnceAndTheBorderFrameStays)
{
    MediaFolder media;
    media.write("#_background1.bmp", play::plainBitmap(16, 12, 0x602020));
    GameOptions options;
    options.programPath = media.programPath();
    GameDriver game(options);
    play::startRound(game);
    ASSERT_FALSE(game.form().MoveTimer->enabled());

    game.desktop().changeScreen({1600, 900});
    play::settle(game);
    {
        SCOPED_TRACE("level 1");
        expectLettersUnderTheirHens(game.form());
        EXPECT_EQ(game.form().Background->bounds(), (toolkit::Rect{0, 0, 1600, 900}));
    }

    play::playToLevel(game, 9);
    ASSERT_EQ(game.state().Level, 9);
    game.keyDown(vk::Pause);
    play::settle(game);
    ASSERT_FALSE(game.form().MoveTimer->enabled());
    game.desktop().changeScreen({1280, 1024});
    play::settle(game);
    SCOPED_TRACE("level 9, paused");
    expectLettersUnderTheirHens(game.form());
    EXPECT_EQ(game.form().Background->bounds(), (toolkit::Rect{5, 5, 1270, 1014}));
    // The frame shows the window colour on all four sides, the picture inside it.
    for (const platform::Point p : {platform::Point{2, 512}, {1277, 512}, {640, 2}, {640, 1021}})
        if (!game.form().elementAt({p.x, p.y}, true)) {
            EXPECT_EQ(game.pixel(p.x, p.y), game.form().color() & 0xFFFFFFu) << p.x << "," << p.y;
        }
    if (game.form().elementAt({8, 512}, true) == game.form().Background) {
        EXPECT_EQ(game.pixel(8, 512), 0x602020u);
    }
}

// The desktop's scale: the scene in logical pixels, the pointer and the frame in device ones.
namespace scaled {

using platform::Point;
using platform::Rect;

GameOptions scaledScreen(platform::Size screen, double factor)
{
    GameOptions options;
    options.screen = screen;
    options.desktopScale = factor;
    return options;
}

bool inside(Point p, const Rect& r)
{
    return p.x >= r.x && p.x < r.x + r.width && p.y >= r.y && p.y < r.y + r.height;
}

// Each typed letter takes the pointer to a device pixel of its hen and catches that hen alone
// (the last one's catch starts the countdown, which takes the pointer away).
TEST(ScaledScreen, ATypedLetterTakesThePointerOntoItsHenAtFractionalScales)
{
    for (const double factor : {1.25, 1.5}) {
        SCOPED_TRACE("scale " + std::to_string(factor));
        GameDriver game(scaledScreen({1920, 1080}, factor));
        play::startRound(game);
        const auto hens = game.form().hens();
        const auto labels = game.form().labels();
        for (size_t k = 0; k < 8; ++k) {
            const std::string letter = labels[k]->caption();
            ASSERT_EQ(letter.size(), 1u);
            const Rect onDevice = game.application().scale().toDevice(hens[k]->bounds());
            const int left = game.state().HensLeft;
            game.keyDown(vk::letter(letter[0]));
            play::settle(game);
            EXPECT_FALSE(hens[k]->visible()) << letter;
            EXPECT_EQ(game.state().HensLeft, left - 1) << letter;
            if (k == 7)
                break;
            const Point pointer = game.desktop().pointerPos();
            EXPECT_TRUE(inside(pointer, onDevice)) << letter << ": the pointer at device (" << pointer.x << "," << pointer.y << ")";
        }
    }
}

// The pointer reaches a hen at the first device pixel of its left edge, not one before it.
TEST(ScaledScreen, ThePointerEntersAHenAtItsDeviceEdge)
{
    for (const double factor : {1.25, 1.5}) {
        SCOPED_TRACE("scale " + std::to_string(factor));
        GameDriver game(scaledScreen({1366, 768}, factor));
        play::startRound(game);
        const toolkit::Scale& scale = game.application().scale();
        const Picture* target = nullptr;
        for (const Picture* hen : game.form().hens()) {
            const Rect& r = hen->bounds();
            const toolkit::Element* before = game.form().elementAt({r.x - 1, r.y + r.height / 2}, true);
            if (game.form().elementAt({r.x, r.y + r.height / 2}, true) == hen && (before == nullptr || before == game.form().Background))
                target = hen;
        }
        ASSERT_TRUE(target) << "no hen with bare background left of it";
        const Rect onDevice = scale.toDevice(target->bounds());
        const std::optional<Point> bare = play::barePoint(game.form());
        ASSERT_TRUE(bare);
        game.moveTo(bare->x, bare->y);
        play::settle(game);

        game.desktop().moveTo({onDevice.x - 1, onDevice.y + onDevice.height / 2});
        play::settle(game);
        EXPECT_TRUE(target->visible()) << "caught a device pixel before its edge";
        EXPECT_EQ(game.state().HensLeft, 8);
        game.desktop().moveTo({onDevice.x, onDevice.y + onDevice.height / 2});
        play::settle(game);
        EXPECT_FALSE(target->visible()) << "not caught at its first device pixel";
        EXPECT_EQ(game.state().HensLeft, 7);
    }
}

// At scale 2 the built-in hens are scaled smoothly, not as blocks of four equal pixels, and not a
// pixel around or inside them has their key colour.
TEST(ScaledScreen, BuiltInHensAtScaleTwoAreSmoothWithoutAFringeOfKeyColour)
{
    GameDriver game(scaledScreen({3840, 2160}, 2));
    play::startRound(game);
    game.runFor(100);
    for (const Picture* hen : game.form().hens()) {
        ASSERT_TRUE(hen->visible());
        ASSERT_TRUE(hen->transparent());
        const toolkit::Bitmap& art = hen->graphic()->pixels();
        const uint32_t key = art.at(0, art.height - 1) & 0xFFFFFFu;
        const Rect onDevice = game.application().scale().toDevice(hen->bounds());
        int keyColoured = 0, nearKey = 0, blocks = 0, mixedBlocks = 0;
        for (int y = onDevice.y - 2; y < onDevice.y + onDevice.height + 2; ++y)
            for (int x = onDevice.x - 2; x < onDevice.x + onDevice.width + 2; ++x) {
                const uint32_t p = game.pixel(x, y);
                keyColoured += p == key ? 1 : 0;
                int distance = 0;
                for (const int shift : {0, 8, 16})
                    distance = std::max(distance, std::abs(int(p >> shift & 0xFF) - int(key >> shift & 0xFF)));
                nearKey += distance <= 24 ? 1 : 0;
            }
        for (int y = onDevice.y; y + 1 < onDevice.y + onDevice.height; y += 2)
            for (int x = onDevice.x; x + 1 < onDevice.x + onDevice.width; x += 2) {
                const uint32_t p = game.pixel(x, y);
                ++blocks;
                mixedBlocks += game.pixel(x + 1, y) != p || game.pixel(x, y + 1) != p || game.pixel(x + 1, y + 1) != p ? 1 : 0;
            }
        EXPECT_EQ(keyColoured, 0) << hen->name();
        EXPECT_EQ(nearKey, 0) << hen->name() << ": pixels near the key colour " << std::hex << key;
        EXPECT_GT(mixedBlocks, blocks / 10) << hen->name() << ": blocky";
    }
}

} // namespace scaled

} // namespace
