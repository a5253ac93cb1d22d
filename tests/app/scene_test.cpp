// SPDX-License-Identifier: GPL-3.0-or-later
// The scene as the player sees it: the life icons, the letters above the hens and how they are
// drawn, the countdown, the way each hen faces and first flies, and the hand over the Start button.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/play.h"
#include "toolkit/message_box.h"
#include "toolkit/colors.h"
#include "toolkit/text.h"

namespace {

using namespace play;
using toolkit::Rect;

std::vector<uint32_t> pixelsOf(const GameDriver& game, const Rect& r)
{
    std::vector<uint32_t> pixels;
    for (int y = r.y; y < r.bottom(); ++y)
        for (int x = r.x; x < r.right(); ++x)
            pixels.push_back(game.pixel(x, y));
    return pixels;
}

// The pixels of exactly this colour in an area: how many, and the rows they span.
struct Ink {
    int pixels = 0;
    int top = 0, bottom = 0;  // bottom exclusive
    int height() const { return pixels ? bottom - top : 0; }
};

Ink inkOf(const GameDriver& game, const Rect& r, uint32_t colour)
{
    Ink ink;
    for (int y = r.y; y < r.bottom(); ++y)
        for (int x = r.x; x < r.right(); ++x)
            if (game.pixel(x, y) == (colour & 0xFFFFFFu)) {
                if (ink.pixels++ == 0)
                    ink.top = y;
                ink.bottom = y + 1;
            }
    return ink;
}

// Start-up reads ahead the faces the scene draws with; a text in a face not among them would make
// the game read the font configuration again when it is first drawn.
TEST(SceneTest, EveryTextIsInAFaceReadAheadAtStartUp)
{
    GameDriver game;
    std::vector<toolkit::Font> readAhead = TGameForm::sceneFonts();
    for (const toolkit::Font& font : toolkit::toolkitFonts())
        readAhead.push_back(font);
    const auto readAheadHas = [&](const toolkit::Font& font) {
        return std::any_of(readAhead.begin(), readAhead.end(), [&](const toolkit::Font& f) { return f.family == font.family && f.bold == font.bold; });
    };
    int texts = 0;
    for (const toolkit::Element* element : game.form().elements()) {
        const toolkit::Font* font = nullptr;
        if (const auto* label = dynamic_cast<const Label*>(element))
            font = &label->font();
        else if (const auto* button = dynamic_cast<const toolkit::Button*>(element))
            font = &button->font();
        if (!font)
            continue;
        ++texts;
        EXPECT_TRUE(readAheadHas(*font)) << element->name() << ": " << font->family << (font->bold ? " bold" : "");
    }
    EXPECT_GE(texts, 12); // the counters, the Start button, the countdown and the eight letters
}

TEST(SceneTest, BothLifeIconsShowTheSamePicture)
{
    GameDriver game;
    const TGameForm& form = game.form();
    ASSERT_TRUE(form.Tavro1->visible() && form.Tavro2->visible());
    ASSERT_EQ(form.Tavro1->bounds().width, form.Tavro2->bounds().width);
    const std::vector<uint32_t> icon1 = pixelsOf(game, form.Tavro1->bounds());
    EXPECT_EQ(pixelsOf(game, form.Tavro2->bounds()), icon1);
    // And it is a picture, not the bare bevel.
    EXPECT_NE(std::count(icon1.begin(), icon1.end(), icon1.front()), std::ptrdiff_t(icon1.size()));
}

// A hen flying over another hen's letter passes below it: the letter stays readable.
TEST(SceneTest, LettersLieAboveEveryHen)
{
    GameDriver game;
    startRound(game);
    TGameForm& form = game.form();
    for (Label* label : form.labels()) {
        SCOPED_TRACE(label->name());
        const Rect r = label->bounds();
        const std::vector<uint32_t> alone = pixelsOf(game, r);
        // Every hen in turn, over the label's centre.
        for (Picture* hen : form.hens()) {
            const Rect home = hen->bounds();
            hen->setBounds(r.x + r.width / 2 - home.width / 2, r.y + r.height / 2 - home.height / 2, home.width, home.height);
            form.repaintNow();
            EXPECT_EQ(pixelsOf(game, r), alone) << hen->name() << " covers the letter";
            EXPECT_EQ(form.elementAt({r.x + r.width / 2, r.y + r.height / 2}, true), label) << hen->name() << " takes the touch";
            hen->setBounds(home);
            form.repaintNow();
        }
    }
}

// Each hen starts facing the way it flies when the hens take off in level 4.
TEST(SceneTest, EachHenStartsFacingTheWayItFirstFlies)
{
    struct Row {
        const char* hen;
        int right;  // +1 right, -1 left
        int down;   // +1 down, -1 up
    };
    const Row rows[] = {
        {"Image1", +1, +1}, {"Image2", +1, +1}, {"Image3", +1, +1}, {"Image4", +1, +1},
        {"Image5", -1, -1}, {"Image6", -1, -1}, {"Image7", -1, +1}, {"Image8", -1, -1},
    };
    GameDriver game;
    startRound(game);
    TGameForm& form = game.form();
    auto hen = [&](const Row& row) { return dynamic_cast<Picture*>(form.findComponent(row.hen)); };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.hen);
        ASSERT_TRUE(hen(row));
        EXPECT_EQ(hen(row)->graphic(), (row.right > 0 ? form.VogelRight : form.VogelLeft)->graphic());
    }

    playToLevel(game, 4);
    ASSERT_EQ(game.state().Level, 4);
    std::vector<Rect> before;
    for (const Row& row : rows)
        before.push_back(hen(row)->bounds());
    game.runFor(80);  // one motion tick
    for (size_t k = 0; k < std::size(rows); ++k) {
        SCOPED_TRACE(rows[k].hen);
        const Rect after = hen(rows[k])->bounds();
        EXPECT_EQ((after.x > before[k].x) - (after.x < before[k].x), rows[k].right);
        EXPECT_EQ((after.y > before[k].y) - (after.y < before[k].y), rows[k].down);
        EXPECT_EQ(hen(rows[k])->graphic(), (rows[k].right > 0 ? form.VogelRight : form.VogelLeft)->graphic());
    }
}

// The desktop shows the hand only where the Start button is the topmost element under the pointer:
// not where a hen or the countdown covers it, nor while a message box is open.
TEST(SceneTest, TheHandOnlyWhereTheStartButtonIsTopmostUnderThePointer)
{
    using platform::PointerShape;
    GameDriver game;
    TGameForm& form = game.form();
    const toolkit::Element& button = *form.StartExitButton;
    const auto shapeOver = [&](int x, int y) {
        game.moveTo(x, y);
        settle(game);
        return game.desktop().pointerShape();
    };
    const Point centre { button.left() + button.width() / 2, button.top() + button.height() / 2 };
    EXPECT_EQ(shapeOver(centre.x, centre.y), PointerShape::Hand);
    EXPECT_EQ(shapeOver(button.left(), button.top()), PointerShape::Hand) << "its first pixel";
    EXPECT_EQ(shapeOver(button.left() + button.width(), button.top()), PointerShape::Arrow) << "just beside it";

    game.runFor(3000);
    game.click(button, platform::MouseButton::Right);
    game.runFor(10);
    ASSERT_TRUE(game.box());
    EXPECT_EQ(shapeOver(centre.x, centre.y), PointerShape::Arrow) << "while the about box is open";
    game.answerBox();
    game.runFor(10);
    EXPECT_EQ(shapeOver(centre.x, centre.y), PointerShape::Hand) << "once it is closed";

    game.click(button);
    settle(game);
    // A letter flying across the button (a hen would be caught at the touch).
    const Rect letter = form.Label5->bounds();
    ASSERT_TRUE(form.Label5->visible());
    form.Label5->setBounds(button.left() + 20, button.top(), letter.width, letter.height);
    EXPECT_EQ(shapeOver(button.left() + 25, centre.y), PointerShape::Arrow) << "a letter over the button";
    EXPECT_EQ(shapeOver(button.left() + 5, centre.y), PointerShape::Hand) << "the part of the button left bare";
    form.Label5->setBounds(letter.x, letter.y, letter.width, letter.height);
    EXPECT_EQ(shapeOver(button.left() + 25, centre.y), PointerShape::Hand) << "the letter gone";

    catchUntilLevelChange(game);
    ASSERT_TRUE(form.TimeLabel->visible());
    EXPECT_EQ(shapeOver(centre.x, centre.y), PointerShape::Arrow) << "under the countdown";
    finishLevelChange(game);
    EXPECT_EQ(shapeOver(centre.x, centre.y), PointerShape::Hand) << "after the countdown";
}

// What a child reads: the countdown's big green number on pale yellow over the whole window, and
// under every hen its letter, navy on pale yellow, tall enough to read from a distance.
TEST(SceneTest, TheCountdownAndTheLettersAreDrawnBigInTheirColours)
{
    GameDriver game;
    startRound(game);
    TGameForm& form = game.form();
    const toolkit::Size screen = game.desktop().screenSize();
    const Rect window{0, 0, screen.width, screen.height};
    for (int level = 1; level <= 3; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        ASSERT_EQ(game.state().Level, level);
        for (const Label* label : form.labels()) {
            SCOPED_TRACE(label->name());
            ASSERT_TRUE(label->visible());
            const Rect r = label->bounds();
            const Ink letter = inkOf(game, r, toolkit::colors::Navy);
            const Ink ground = inkOf(game, r, toolkit::colors::InfoBk);
            EXPECT_GE(letter.pixels, 20) << "no letter to read";
            EXPECT_GE(letter.height(), 10) << "a letter too small to read";
            EXPECT_GT(ground.pixels, r.width * r.height * 8 / 10) << "not on pale yellow";
        }
        catchUntilLevelChange(game);
        ASSERT_FALSE(HasFatalFailure());
        game.runFor(100);
        const Ink number = inkOf(game, window, toolkit::colors::Green);
        const Ink ground = inkOf(game, window, toolkit::colors::InfoBk);
        EXPECT_GE(number.pixels, 20000) << "no green number";
        EXPECT_GE(number.height(), 150) << "the number is not big";
        EXPECT_GT(ground.pixels, window.width * window.height / 2) << "the countdown does not cover the window";
        finishLevelChange(game);
    }
}

} // namespace
