// SPDX-License-Identifier: GPL-3.0-or-later
// A photo as the background: stretched to the screen like any picture, except a photo turned
// upright by its camera's orientation whose shape is far from the screen's, which fills the
// screen keeping its proportions.
#include <gtest/gtest.h>

#include "support/jpeg_writer.h"
#include "support/play.h"

namespace {

using namespace play;

constexpr uint32_t Red = 0xFF0000;
constexpr uint32_t Green = 0x00FF00;

bool near(uint32_t pixel, uint32_t colour)
{
    for (const int shift : { 0, 8, 16 })
        if (std::abs(int(pixel >> shift & 0xFF) - int(colour >> shift & 0xFF)) > 60)
            return false;
    return true;
}

// A place in row y where only the background shows.
std::optional<int> backgroundColumn(const TGameForm& form, int y)
{
    for (int x = form.clientWidth() - 3; x > 0; x -= 5)
        if (form.elementAt({ x, y }, true) == form.Background)
            return x;
    return std::nullopt;
}

TEST(BackgroundPhoto, OnlyATurnedPhotoOfAFarShapeFillsTheScreenKeepingItsProportions)
{
    struct Row {
        const char* what;
        int width, height; // as stored in the file
        int orientation; // 0: no orientation tag
        platform::Size screen;
        bool cropped;
    };
    const Row rows[] = {
        { "a portrait photo held sideways, on a landscape screen", 400, 300, 6, { 1024, 768 }, true },
        { "the same held the other way round", 400, 300, 8, { 1024, 768 }, true },
        { "mirrored and turned", 400, 300, 5, { 1024, 768 }, true },
        { "a landscape photo held sideways, on a portrait screen", 300, 400, 7, { 600, 1000 }, true },
        { "a portrait picture stored upright", 300, 400, 0, { 1024, 768 }, false },
        { "a portrait picture turned upside down only", 300, 400, 3, { 1024, 768 }, false },
        { "a turned photo whose shape is near the screen's", 400, 300, 6, { 640, 768 }, false },
        { "a turned photo against a screen of the same shape", 400, 300, 6, { 768, 1024 }, false },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Red bands across the upright picture's outer quarters (top and bottom for a portrait,
        // left and right for a landscape one), green between them; alike whichever way it turns.
        // Turned sideways, the stored picture's rows are the upright one's columns.
        const bool sideways = row.orientation >= 5;
        const bool portraitPicture = sideways ? row.width > row.height : row.height > row.width;
        const bool alongStoredX = portraitPicture == sideways;
        const int length = alongStoredX ? row.width : row.height;
        const auto paint = [&](int x, int y) {
            const int along = alongStoredX ? x : y;
            return along < length / 4 || along >= length * 3 / 4 ? Red : Green;
        };
        test_jpeg::Options options;
        options.orientation = row.orientation;
        MediaFolder media;
        media.write("#_background1.jpg", test_jpeg::makeJpeg(row.width, row.height, paint, options));
        GameOptions game_options;
        game_options.programPath = media.programPath();
        game_options.screen = row.screen;
        GameDriver game(game_options);
        game.runFor(100);

        // Stretched, the outer quarter of the screen is red; cropped, the picture overhangs and
        // only a thin outer band stays red.
        const TGameForm& form = game.form();
        const int probe = (portraitPicture ? form.clientHeight() : form.clientWidth()) / 8;
        std::optional<platform::Point> at;
        if (portraitPicture) {
            if (const auto x = backgroundColumn(form, probe))
                at = platform::Point { *x, probe };
        } else {
            for (int y = 40; y < form.clientHeight() - 40 && !at; y += 7)
                if (form.elementAt({ probe, y }, true) == form.Background)
                    at = platform::Point { probe, y };
        }
        ASSERT_TRUE(at);
        const uint32_t seen = game.pixel(at->x, at->y);
        EXPECT_TRUE(near(seen, row.cropped ? Green : Red)) << std::hex << seen << " at " << std::dec << at->x << "," << at->y;
        const toolkit::Rect drawn = form.Background->drawnRect();
        if (row.cropped) {
            // Its proportions kept, one side filled, the other overhanging by as much on each end.
            EXPECT_TRUE(drawn.x == 0 || drawn.y == 0);
            EXPECT_NEAR(drawn.x + drawn.right(), form.clientWidth(), 1) << "centred";
            EXPECT_NEAR(drawn.y + drawn.bottom(), form.clientHeight(), 1) << "centred";
            const toolkit::Size shown = form.Background->graphic()->size();
            EXPECT_NEAR(double(drawn.width) / drawn.height, double(shown.width) / shown.height, 0.01);
        } else {
            EXPECT_EQ(drawn, (toolkit::Rect { 0, 0, form.clientWidth(), form.clientHeight() }));
        }
    }
}

} // namespace
