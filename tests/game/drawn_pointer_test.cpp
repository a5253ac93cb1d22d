// SPDX-License-Identifier: GPL-3.0-or-later
// A desktop that cannot move its pointer: the game moves its own by the player's relative motion
// and draws it into the frame, on top of everything, where the program put it.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/play.h"

namespace {

using namespace play;
using platform::Rect;

constexpr uint32_t Black = 0x000000, White = 0xFFFFFF;

// The pixels of a device area of the presented frame, row by row.
std::vector<uint32_t> pixelsOf(GameDriver& game, const Rect& area)
{
    std::vector<uint32_t> pixels;
    for (int y = area.y; y < area.bottom(); ++y)
        for (int x = area.x; x < area.right(); ++x)
            pixels.push_back(game.pixel(x, y));
    return pixels;
}

// A logical point with bare ground for 60 pixels right of it and below it, so that a pointer
// resting there touches nothing and shows whole.
Point bareSquare(const TGameForm& form)
{
    const auto bare = [&](int x, int y) {
        const toolkit::Element* found = form.elementAt({ x, y }, true);
        return !found || found == form.Background;
    };
    for (int y = form.clientHeight() / 4; y + 60 < form.clientHeight(); y += 10)
        for (int x = 20; x + 60 < form.clientWidth(); x += 10) {
            bool all = true;
            for (int dy = 0; dy <= 60 && all; dy += 5)
                for (int dx = 0; dx <= 60 && all; dx += 5)
                    all = bare(x + dx, y + dy);
            if (all)
                return { x, y };
        }
    ADD_FAILURE() << "no bare ground";
    return {};
}

// The standard arrow's tip stands at the hot spot: its left edge is an outline s pixels wide,
// white inside it.
void expectArrowAt(GameDriver& game, Point at, int s)
{
    for (int dx = 0; dx < s; ++dx)
        EXPECT_EQ(game.pixel(at.x + dx, at.y + 6 * s), Black) << "outline, " << dx << " in";
    EXPECT_EQ(game.pixel(at.x + s, at.y + 6 * s), White);
    EXPECT_EQ(game.pixel(at.x + 2 * s, at.y + 6 * s), White);
}

struct DrawnPointerTest : ::testing::TestWithParam<double> {
    GameDriver game { options() };

    GameOptions options() const
    {
        GameOptions options;
        options.desktopScale = GetParam();
        return options;
    }
    int s() const { return int(GetParam()); }
    void SetUp() override
    {
        game.desktop().setDrawsPointer(true);
        startRound(game);
    }
    Point pointer() { return game.desktop().pointerPos(); }
    Point deviceCentreOf(const toolkit::Element& e)
    {
        return game.application().scale().toDevice(Point { e.left() + e.width() / 2, e.top() + e.height() / 2 });
    }
};

// Each way the program moves the pointer: the arrow shows there, and the player's next motion
// goes on from there rather than from where the desktop's pointer was left.
TEST_P(DrawnPointerTest, AProgramMoveShowsTheArrowThereAndMotionGoesOnFromIt)
{
    struct Case {
        const char* name;
        std::function<Point(DrawnPointerTest&)> move; // returns where the pointer must be
    };
    const Case cases[] = {
        { "letter catch, onto the hen, which it catches",
            [](DrawnPointerTest& t) {
                const Picture& hen = *t.game.form().hens()[0];
                t.game.keyDown(vk::letter(t.game.form().labels()[0]->caption()[0]));
                settle(t.game);
                EXPECT_FALSE(hen.visible());
                return t.deviceCentreOf(hen);
            } },
        { "pointer key Down",
            [](DrawnPointerTest& t) {
                const Point before = t.pointer();
                t.game.keyDown(vk::Down);
                return Point { before.x, before.y + 20 * t.s() };
            } },
        { "level change, to the screen centre",
            [](DrawnPointerTest& t) {
                clearLevel(t.game);
                const platform::Size screen = t.game.desktop().screenSize();
                return Point { screen.width / t.s() / 2 * t.s(), screen.height / t.s() / 2 * t.s() };
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Point bare = bareSquare(game.form());
        game.moveTo(bare.x, bare.y);
        settle(game);
        const Point expected = c.move(*this);
        settle(game);
        ASSERT_EQ(pointer(), expected);
        expectArrowAt(game, expected, s());

        game.desktop().moveBy(30, -12);
        settle(game);
        EXPECT_EQ(pointer(), (Point { expected.x + 30, expected.y - 12 }));
        expectArrowAt(game, pointer(), s());
    }
}

// Moving the drawn pointer away gives back exactly what lay under it.
TEST_P(DrawnPointerTest, MovingThePointerAwayRestoresWhatLayUnderIt)
{
    const Point bare = bareSquare(game.form());
    game.moveTo(bare.x, bare.y);
    settle(game);
    const Point here = pointer();
    const Rect around { here.x + 25 * s(), here.y + 20 * s(), 30 * s(), 30 * s() };
    const std::vector<uint32_t> before = pixelsOf(game, around);

    game.desktop().moveBy(around.x + 5 - here.x, around.y + 5 - here.y);
    settle(game);
    EXPECT_NE(pixelsOf(game, around), before) << "the pointer is not drawn there";
    game.desktop().moveBy(here.x - pointer().x, here.y - pointer().y);
    settle(game);
    EXPECT_EQ(pixelsOf(game, around), before);
}

// Over the Start button the hand shows, as the desktop shows its own hand there; hidden, nothing.
TEST_P(DrawnPointerTest, TheHandOverTheButtonAndNothingWhileHidden)
{
    const Point button = deviceCentreOf(*game.form().StartExitButton);
    game.desktop().moveBy(button.x - pointer().x, button.y - pointer().y);
    settle(game);
    EXPECT_EQ(game.pixel(button.x, button.y + 6 * s()), White) << "the pointing finger";
    EXPECT_EQ(game.pixel(button.x - 2 * s(), button.y + 6 * s()), Black) << "its outline";

    const Point bare = bareSquare(game.form());
    game.moveTo(bare.x, bare.y);
    settle(game);
    const Rect area { pointer().x, pointer().y, 12 * s(), 20 * s() };
    const std::vector<uint32_t> shown = pixelsOf(game, area);
    game.application().showCursor(false);
    EXPECT_NE(pixelsOf(game, area), shown) << "a hidden pointer goes at once";
    game.application().showCursor(true);
    EXPECT_EQ(pixelsOf(game, area), shown) << "and comes back at once";
}

// The hand belongs to the Start button only where the button is the topmost element under the
// pointer, and only while the program has no pointer of its own: a pointer file that could not be
// read shows the standard arrow everywhere, the button included.
TEST_P(DrawnPointerTest, TheHandOnlyWhereTheStartButtonIsTopmost)
{
    TGameForm& form = game.form();
    const auto pointTo = [&](Point device) {
        game.desktop().moveBy(device.x - pointer().x, device.y - pointer().y);
        settle(game);
    };
    const auto handShows = [&] {
        const Point at = pointer();
        return game.pixel(at.x, at.y + 6 * s()) == White && game.pixel(at.x - 2 * s(), at.y + 6 * s()) == Black;
    };
    const Point button = deviceCentreOf(*form.StartExitButton);
    pointTo(button);
    EXPECT_TRUE(handShows()) << "over the uncovered button";

    {
        SCOPED_TRACE("a letter flying across the button");
        const Rect before = form.Label5->bounds();
        form.Label5->setBounds(form.StartExitButton->left() + form.StartExitButton->width() / 2 - 5, form.StartExitButton->top(), before.width, before.height);
        pointTo(button);
        expectArrowAt(game, pointer(), s());
        form.Label5->setBounds(before.x, before.y, before.width, before.height);
        pointTo(button);
        EXPECT_TRUE(handShows()) << "the button uncovered again";
    }
    {
        SCOPED_TRACE("the countdown, which covers the whole window");
        catchUntilLevelChange(game);
        ASSERT_TRUE(form.TimeLabel->visible());
        pointTo(button);
        expectArrowAt(game, pointer(), s());
        finishLevelChange(game);
        pointTo(button);
        EXPECT_TRUE(handShows()) << "after the countdown";
    }
}

TEST(DrawnPointer, APointerFileThatCannotBeReadShowsTheArrowEverywhere)
{
    MediaFolder media;
    media.write("#_game-cursor.ani", std::vector<uint8_t> { 'R', 'I', 'F', 'F', 0, 0 });
    GameDriver game(GameOptions { { 1024, 768 }, media.programPath() });
    game.desktop().setDrawsPointer(true);
    startRound(game);
    const toolkit::Element& button = *game.form().StartExitButton;
    const Point centre { button.left() + button.width() / 2, button.top() + button.height() / 2 };
    game.desktop().moveBy(centre.x - game.desktop().pointerPos().x, centre.y - game.desktop().pointerPos().y);
    settle(game);
    expectArrowAt(game, centre, 1);
}

// The animated pointer's images follow each other on the game's clock, each at the hot spot.
TEST_P(DrawnPointerTest, TheAnimatedPointerSteps)
{
    constexpr uint32_t Red = 0xFF0000, Blue = 0x0000FF;
    auto animated = std::make_shared<platform::AnimatedPointer>();
    for (uint32_t colour : { Red, Blue })
        animated->images.push_back(
            { .width = 8, .height = 8, .hotX = 2, .hotY = 2, .pixels = std::vector<uint32_t>(64, 0xFF000000u | colour) });
    animated->steps = { { 0, 200 }, { 1, 100 } };
    game.desktop().setAnimatedPointer(animated);
    const Point bare = bareSquare(game.form());
    game.moveTo(bare.x + 10, bare.y + 10);
    const Point at = game.application().scale().toDevice(Point { bare.x + 10, bare.y + 10 });
    const struct {
        uint32_t after;
        uint32_t colour;
    } steps[] = { { 10, Red }, { 200, Blue }, { 100, Red }, { 250, Blue } };
    for (const auto& step : steps) {
        game.runFor(step.after);
        SCOPED_TRACE(std::to_string(game.now()) + " ms");
        EXPECT_EQ(game.pixel(at.x - 2 * s(), at.y - 2 * s()), step.colour);
        EXPECT_EQ(game.pixel(at.x + 6 * s() - 1, at.y + 6 * s() - 1), step.colour) << "the image's far corner, scaled";
        EXPECT_NE(game.pixel(at.x + 6 * s(), at.y + 6 * s()), step.colour) << "beyond the image";
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, DrawnPointerTest, ::testing::Values(1.0, 2.0),
    [](const ::testing::TestParamInfo<double>& info) { return "scale" + std::to_string(int(info.param)); });

} // namespace
