// SPDX-License-Identifier: GPL-3.0-or-later
// The level change: the countdown, the level table applied level by level, the end state, and
// what runs inside the countdown.
#include <gtest/gtest.h>

#include "support/play.h"
#include "toolkit/colors.h"

namespace {

using namespace play;
namespace colors = toolkit::colors;
using toolkit::Rect;

constexpr uint32_t Background1Colour = 0x602020;
constexpr uint32_t Background2Colour = 0x203060;

GameOptions withMedia(const MediaFolder& media, const std::vector<uint8_t>& background2)
{
    media.write("#_background1.bmp", plainBitmap(16, 12, Background1Colour));
    media.write("#_background2.bmp", background2);
    GameOptions options;
    options.programPath = media.programPath();
    return options;
}

struct LevelChangeTest : ::testing::Test {
    MediaFolder media;
    GameDriver game{withMedia(media, plainBitmap(16, 12, Background2Colour))};

    void SetUp() override { startRound(game); }
    TGameForm& form() { return game.form(); }
    GameState& state() { return game.state(); }
};

TEST_F(LevelChangeTest, CountdownShowsSixFramesAroundTheNewLevelInFiveSeconds)
{
    const int secondsLeft = form().ZeitTimer->tag();
    catchUntilLevelChange(game);
    const uint64_t start = game.now();
    const toolkit::Size screen = game.desktop().screenSize();

    ASSERT_TRUE(state().LevelChangeBusy);
    EXPECT_EQ(state().Level, 2);
    EXPECT_TRUE(form().TimeLabel->visible());
    EXPECT_EQ(form().TimeLabel->bounds(), (Rect{0, 0, screen.width, screen.height}));
    EXPECT_EQ(game.desktop().pointerPos(), (Point{screen.width / 2, screen.height / 3}));
    EXPECT_FALSE(form().HenCountBar->visible());
    EXPECT_FALSE(form().ZeitBar->visible());
    for (Picture* hen : form().hens())
        EXPECT_FALSE(hen->visible()) << hen->name();
    for (Label* label : form().labels())
        EXPECT_FALSE(label->visible()) << label->name();

    struct Frame {
        uint32_t from;  // ms after the last catch
        const char* text;
    };
    const Frame frames[] = {
        {10, "(((((2)))))"}, {1010, " ((((2)))) "}, {2010, "  (((2)))  "}, {3010, "   ((2))   "}, {4010, "    (2)    "}, {5010, "     2     "},
    };
    for (const Frame& frame : frames) {
        SCOPED_TRACE(frame.text);
        game.runFor(uint32_t(start + frame.from - game.now()));
        EXPECT_EQ(form().TimeLabel->caption(), frame.text);
    }
    // The label fills the window in the tooltip colour.
    EXPECT_EQ(game.pixel(screen.width - 1, screen.height - 1), colors::InfoBk & 0xFFFFFFu);

    game.runFor(uint32_t(start + 5209 - game.now()));
    EXPECT_TRUE(state().LevelChangeBusy);
    game.runFor(1);
    EXPECT_FALSE(state().LevelChangeBusy);
    EXPECT_FALSE(form().TimeLabel->visible());
    EXPECT_TRUE(form().HenCountBar->visible());
    EXPECT_TRUE(form().ZeitBar->visible());
    EXPECT_EQ(form().StartExitButton->caption(), "Stop (2)");
    EXPECT_EQ(state().HensLeft, 8);
    EXPECT_EQ(game.desktop().pointerPos(), (Point{screen.width / 2, screen.height / 2})) << "the pointer waits at the centre";
    for (Picture* hen : form().hens()) {
        EXPECT_TRUE(hen->visible()) << hen->name();
        EXPECT_TRUE(hen->enabled()) << hen->name();
        EXPECT_EQ(hen->hint(), "Huhn") << hen->name();
    }
    // The clock ran on through the countdown.
    EXPECT_LE(form().ZeitTimer->tag(), secondsLeft - 5);
}

// What each level looks like and which rules are in force.
struct LevelRow {
    int level;
    uint32_t color;
    toolkit::Size henSize;
    bool moving;
    bool ballMode;
    bool bounceMode;
    int reviveEdges;
    int speedBonus;
    uint32_t enablePeriod;
    // The background's bounds against the whole window: left, top, width and height change.
    Rect background;
    // The letters under the hens, Label1 to Label8: each level shows the next set of the cycle.
    const char* letters;
};

const LevelRow Levels[] = {
    // level, window colour, hen size, moving, BallMode, BounceMode, ReviveEdges, SpeedBonus, EnableTimer, background, letters
    {1, colors::BtnFace, {94, 59}, false, false, false, 0, 0, 1500, {0, 0, 0, 0}, "ACBDEFGH"},
    {2, colors::Yellow, {59, 37}, false, false, false, 0, 0, 1500, {0, 0, 0, 0}, "IJKLMNOP"},
    {3, colors::InfoBk, {59, 37}, false, true, false, 0, 0, 1500, {0, 0, 0, 0}, "QRSTUVWX"},
    {4, colors::Aqua, {59, 37}, true, false, true, 0, 0, 1500, {0, 0, 0, 0}, "STUVWXYZ"},
    {5, colors::MoneyGreen, {59, 37}, true, true, true, 0, 0, 1500, {0, 0, 0, 0}, "WDGILKBV"},
    {6, colors::Yellow, {59, 37}, true, true, true, 1, 0, 1500, {5, 0, 0, 0}, "MZDAYFJO"},
    {7, colors::Yellow, {59, 37}, true, true, true, 2, 0, 1500, {5, 0, -10, 0}, "RTSHNCXQ"},
    {8, colors::Yellow, {59, 37}, true, true, true, 3, 0, 1500, {5, 5, -10, 0}, "EAIOUXYZ"},
    {9, colors::Yellow, {59, 37}, true, true, true, 4, 0, 1500, {5, 5, -10, -10}, "ACBDEFGH"},
    {10, colors::Lime, {59, 37}, true, true, false, 4, 0, 1500, {5, 5, -10, -10}, "IJKLMNOP"},
    {11, colors::Aqua, {59, 37}, true, true, false, 4, 5, 1500, {5, 5, -10, -10}, "QRSTUVWX"},
    {12, colors::Lime, {59, 37}, true, true, false, 4, 10, 1000, {5, 5, -10, -10}, "STUVWXYZ"},
    {13, colors::Aqua, {59, 37}, true, true, false, 4, 15, 1000, {5, 5, -10, -10}, "WDGILKBV"},
    {14, colors::SkyBlue, {39, 28}, true, true, false, 4, 15, 1000, {5, 5, -10, -10}, "MZDAYFJO"},
};

// A point where only the background shows.
std::optional<Point> backgroundPoint(const TGameForm& form)
{
    for (int y = 100; y < form.clientHeight() - 100; y += 11)
        for (int x = 100; x < form.clientWidth() - 100; x += 11)
            if (form.elementAt({x, y}, true) == form.Background)
                return Point{x, y};
    return std::nullopt;
}

// A point just inside the window's edge where nothing but the window colour can show, with the
// background beside it further in: a strip of the given edge.
bool stripShowsWindowColour(GameDriver& game, char edge, uint32_t windowColour, uint32_t backgroundColour)
{
    const TGameForm& form = game.form();
    const int w = form.clientWidth();
    const int h = form.clientHeight();
    for (int along = 40; along < (edge == 'L' || edge == 'R' ? h : w) - 40; along += 13) {
        Point outer, inner;
        switch (edge) {
        case 'L': outer = {2, along}; inner = {8, along}; break;
        case 'R': outer = {w - 3, along}; inner = {w - 9, along}; break;
        case 'T': outer = {along, 2}; inner = {along, 8}; break;
        default: outer = {along, h - 3}; inner = {along, h - 9}; break;
        }
        if (form.elementAt(outer, true) || form.elementAt(inner, true) != form.Background)
            continue;
        return game.pixel(outer.x, outer.y) == (windowColour & 0xFFFFFFu) && game.pixel(inner.x, inner.y) == backgroundColour;
    }
    ADD_FAILURE() << "no free place along edge " << edge;
    return false;
}

TEST_F(LevelChangeTest, EachLevelAppliesItsRowAndTheLastLeadsToTheEndState)
{
    const toolkit::Size screen = game.desktop().screenSize();
    for (const LevelRow& row : Levels) {
        SCOPED_TRACE("level " + std::to_string(row.level));
        playToLevel(game, row.level);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_EQ(state().Level, row.level);
        EXPECT_EQ(form().StartExitButton->caption(), "Stop (" + std::to_string(row.level) + ")");
        EXPECT_EQ(form().color(), row.color);
        for (Picture* hen : form().hens())
            EXPECT_EQ((toolkit::Size {hen->bounds().width, hen->bounds().height}), row.henSize) << hen->name();
        EXPECT_EQ(form().MoveTimer->enabled(), row.moving);
        EXPECT_EQ(state().BallMode, row.ballMode);
        EXPECT_EQ(state().BounceMode, row.bounceMode);
        EXPECT_EQ(state().ReviveEdges, row.reviveEdges);
        EXPECT_EQ(state().SpeedBonus, row.speedBonus);
        EXPECT_EQ(form().EnableTimer->interval(), row.enablePeriod);
        EXPECT_TRUE(form().TavroTimer->enabled());
        std::string letters;
        for (const Label* label : form().labels())
            letters += label->caption();
        EXPECT_EQ(letters, row.letters);
        // Each letter stands right under its hen, as wide as the hen.
        for (size_t k = 0; k < 8; ++k) {
            const Rect& hen = form().hens()[k]->bounds();
            EXPECT_EQ(form().labels()[k]->bounds(), (Rect{hen.x, hen.bottom(), hen.width, form().labels()[k]->height()})) << "Label" << k + 1;
        }
        // Caught hens and balls are live hens again, each facing the way it flies.
        for (const Picture* hen : form().hens()) {
            if (hen->visible() && TGameForm::isLiveHen(*hen)) {
                EXPECT_EQ(hen->graphic(), (hen->helpContext() == 1 ? form().VogelRight : form().VogelLeft)->graphic()) << hen->name();
            }
        }
        const Rect& b = row.background;
        EXPECT_EQ(form().Background->bounds(), (Rect{b.x, b.y, screen.width + b.width, screen.height + b.height}));

        // The second background comes with level 4.
        const uint32_t backgroundColour = row.level < 4 ? Background1Colour : Background2Colour;
        const std::optional<Point> free = backgroundPoint(form());
        ASSERT_TRUE(free);
        EXPECT_EQ(game.pixel(free->x, free->y), backgroundColour);
        // Strips of the window colour uncovered along the edges, a 5-pixel frame from level 9 on.
        const std::pair<char, bool> strips[] = {{'L', b.x == 5}, {'R', b.width == -10}, {'T', b.y == 5}, {'B', b.height == -10}};
        for (const auto& [edge, uncovered] : strips)
            if (uncovered) {
                SCOPED_TRACE(std::string("edge ") + edge);
                EXPECT_TRUE(stripShowsWindowColour(game, edge, row.color, backgroundColour));
            }
    }

    playToLevel(game, 15);
    ASSERT_EQ(state().Level, 15);
    EXPECT_FALSE(state().LevelChangeBusy);
    EXPECT_EQ(form().StartExitButton->caption(), "Stop (15)");
    for (Picture* hen : form().hens())
        EXPECT_FALSE(hen->visible()) << hen->name();
    for (Label* label : form().labels())
        EXPECT_FALSE(label->visible()) << label->name();
    EXPECT_FALSE(form().MoveTimer->enabled());
    EXPECT_FALSE(form().TavroTimer->enabled());
    EXPECT_TRUE(form().ZeitTimer->enabled());
    EXPECT_TRUE(form().HenCountBar->visible());
    EXPECT_TRUE(form().ZeitBar->visible());
    EXPECT_EQ(state().HensLeft, 8);
    EXPECT_EQ(form().HenAnzeige->caption(), "8");
    EXPECT_EQ(game.desktop().pointerShowCount(), 1);
    // The window keeps the last level's colour.
    EXPECT_EQ(form().color(), colors::SkyBlue);
}

TEST_F(LevelChangeTest, ClockRunningOutInTheCountdownEndsTheGameThere)
{
    form().ZeitTimer->setTag(3);
    catchUntilLevelChange(game);
    // Three more ticks, then the game-over pause of one and a half seconds.
    game.runFor(4600);
    ASSERT_TRUE(game.box());
    // The new level never began.
    EXPECT_TRUE(state().LevelChangeBusy);
    EXPECT_EQ(form().color(), colors::BtnFace);
    EXPECT_EQ(form().StartExitButton->caption(), "Stop (1)");
    game.answerBox();
    game.runFor(100);
    EXPECT_TRUE(game.finished());
    EXPECT_EQ(game.exitCode(), 0);
}

TEST_F(LevelChangeTest, StopKeyInTheCountdownEndsTheGameThere)
{
    catchUntilLevelChange(game);
    game.runFor(1500);
    game.keyDown(vk::Escape);
    game.runFor(1600);
    ASSERT_TRUE(game.box());
    EXPECT_TRUE(state().LevelChangeBusy);
    game.answerBox();
    game.runFor(100);
    EXPECT_EQ(game.exitCode(), 0);
}

TEST_F(LevelChangeTest, TouchesDuringTheCountdownStopAtTheGate)
{
    catchUntilLevelChange(game);
    game.runFor(500);
    state().TouchCount = 0;
    form().Vogel1MouseMove(*form().Image1, 0, 0);
    EXPECT_EQ(state().TouchCount, 1);
    EXPECT_EQ(state().HensLeft, 0);
    EXPECT_EQ(state().Level, 2);
    finishLevelChange(game);
    EXPECT_EQ(state().Level, 2);
    EXPECT_EQ(state().HensLeft, 8);
}

TEST_F(LevelChangeTest, TheSecondBackgroundComesHiddenWhenThePlayerHidTheBackground)
{
    playToLevel(game, 3);
    game.keyDown(vk::function(8));
    settle(game);
    ASSERT_FALSE(form().Background->visible());
    playToLevel(game, 4);
    ASSERT_EQ(state().Level, 4);
    EXPECT_FALSE(form().Background->visible());
    const std::optional<Point> bare = barePoint(form());
    ASSERT_TRUE(bare);
    EXPECT_EQ(game.pixel(bare->x, bare->y), colors::Aqua & 0xFFFFFFu);

    game.keyDown(vk::function(8));
    settle(game);
    const std::optional<Point> free = backgroundPoint(form());
    ASSERT_TRUE(free);
    EXPECT_EQ(game.pixel(free->x, free->y), Background2Colour);
}

// The letter switches, pressed during a level or inside the countdown, hold through the level
// change; the new level shows all eight letters even when the player switched them off.
TEST(LevelChangeLetters, TheLetterSwitchesHoldThroughTheChange)
{
    struct Row {
        const char* name;
        uint16_t key;
        bool inCountdown;
        // Inside the countdown after the key, and in the new level:
        std::string countdownLetters;
        bool lettersOn;
        bool transparent;
        std::string newLetters;
    };
    const Row rows[] = {
        {"F5 in level 1", vk::function(5), false, "ACBDEFGH", false, false, "IJKLMNOP"},
        {"F5 in the countdown", vk::function(5), true, "ACBDEFGH", false, false, "IJKLMNOP"},
        {"F6 in level 1", vk::function(6), false, "ACBDEFGH", true, true, "IJKLMNOP"},
        {"F6 in the countdown", vk::function(6), true, "ACBDEFGH", true, true, "IJKLMNOP"},
        {"F7 in level 1", vk::function(7), false, "acbdefgh", true, false, "ijklmnop"},
        {"F7 in the countdown", vk::function(7), true, "acbdefgh", true, false, "ijklmnop"},
    };
    auto letters = [](const TGameForm& form) {
        std::string text;
        for (const Label* label : form.labels())
            text += label->caption();
        return text;
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        GameDriver game;
        startRound(game);
        if (!row.inCountdown) {
            game.keyDown(row.key);
            settle(game);
        }
        catchUntilLevelChange(game);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        game.runFor(1000);
        if (row.inCountdown) {
            game.keyDown(row.key);
            game.runFor(100);
        }
        EXPECT_EQ(letters(game.form()), row.countdownLetters);
        for (const Label* label : game.form().labels())
            EXPECT_FALSE(label->visible()) << "in the countdown: " << label->name();

        finishLevelChange(game);
        ASSERT_EQ(game.state().Level, 2);
        EXPECT_EQ(letters(game.form()), row.newLetters);
        EXPECT_EQ(game.state().LettersOn, row.lettersOn);
        EXPECT_EQ(game.state().LettersTransparent, row.transparent);
        for (const Label* label : game.form().labels()) {
            EXPECT_TRUE(label->visible()) << label->name();
            EXPECT_EQ(label->transparent(), row.transparent) << label->name();
        }
    }
}

TEST(LevelChangeBackground, DamagedSecondBackgroundLeavesTheFirstWithoutAMessage)
{
    MediaFolder media;
    GameDriver game{withMedia(media, {'B', 'M', 1, 2, 3})};
    startRound(game);
    playToLevel(game, 4);
    ASSERT_EQ(game.state().Level, 4);
    EXPECT_FALSE(game.box());
    EXPECT_TRUE(game.state().BounceMode);
    EXPECT_TRUE(game.form().MoveTimer->enabled());
    const std::optional<Point> free = backgroundPoint(game.form());
    ASSERT_TRUE(free);
    EXPECT_EQ(game.pixel(free->x, free->y), Background1Colour);
}

} // namespace
