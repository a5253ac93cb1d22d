// SPDX-License-Identifier: GPL-3.0-or-later
// Touching hens: the gate, catches in the first levels, balls from level 3 and what an armed
// ball costs.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/play.h"
#include "toolkit/message_box.h"

namespace {

using namespace play;

constexpr size_t CatchSoundSize = 44 + 400;

GameOptions withMedia(const MediaFolder& media)
{
    media.write("#_hen-catch.wav", silentWave(CatchSoundSize - 44));
    media.write("#_hen-explode.wav", silentWave(200));
    media.write("#_game-over.wav", silentWave(300));
    GameOptions options;
    options.programPath = media.programPath();
    return options;
}

struct TouchTest : ::testing::Test {
    MediaFolder media;
    GameDriver game{withMedia(media)};

    void SetUp() override { startRound(game); }
    TGameForm& form() { return game.form(); }
    GameState& state() { return game.state(); }

    size_t sounds() { return game.log("sound ").size(); }
    // Moves onto a point of the element, by way of the bare window when asked.
    void moveOnto(const toolkit::Element& element, bool crossBareWindow)
    {
        if (crossBareWindow) {
            const std::optional<Point> bare = barePoint(form());
            ASSERT_TRUE(bare);
            game.moveTo(bare->x, bare->y);
            settle(game);
        }
        const toolkit::Rect& r = element.bounds();
        game.moveTo(r.x + r.width / 2, r.y + r.height / 2);
        settle(game);
    }
    // A hen with nothing above its centre.
    Picture* reachableHen()
    {
        for (Picture* hen : form().hens()) {
            const toolkit::Rect& r = hen->bounds();
            if (hen->visible() && TGameForm::isLiveHen(*hen) && form().elementAt({r.x + r.width / 2, r.y + r.height / 2}, true) == hen)
                return hen;
        }
        return nullptr;
    }
};

TEST_F(TouchTest, CatchInLevelOneHidesTheHenAndItsLetter)
{
    Picture* hen = reachableHen();
    ASSERT_TRUE(hen);
    Label* label = dynamic_cast<Label*>(form().findComponent("Label" + hen->name().substr(5)));
    const size_t before = sounds();
    moveOnto(*hen, true);

    EXPECT_FALSE(hen->visible());
    EXPECT_FALSE(label->visible());
    EXPECT_EQ(state().HensLeft, 7);
    EXPECT_EQ(form().HenAnzeige->caption(), "7");
    EXPECT_EQ(form().HenCountBar->position(), 7);
    const auto log = game.log("sound ");
    ASSERT_EQ(log.size(), before + 2);
    EXPECT_EQ(log[before], "sound stop");
    EXPECT_EQ(log[before + 1], "sound memory " + std::to_string(CatchSoundSize));
}

TEST_F(TouchTest, SlidingFromOneHenToTheNextDoesNotCatchTheSecond)
{
    Picture* first = reachableHen();
    ASSERT_TRUE(first);
    moveOnto(*first, true);
    ASSERT_FALSE(first->visible());
    Picture* second = reachableHen();
    ASSERT_TRUE(second);

    moveOnto(*second, false);
    EXPECT_TRUE(second->visible());
    EXPECT_EQ(state().HensLeft, 7);

    // Crossing the bare window opens the gate again.
    moveOnto(*second, true);
    EXPECT_FALSE(second->visible());
    EXPECT_EQ(state().HensLeft, 6);
}

// The button held from the bare ground onto a hen: the moves go to the ground, and the hen the
// pointer ended on is entered when the button comes up.
TEST_F(TouchTest, ADragFromBareGroundOntoAHenCatchesItOnRelease)
{
    Picture* hen = reachableHen();
    ASSERT_TRUE(hen);
    const std::optional<Point> bare = barePoint(form());
    ASSERT_TRUE(bare);
    game.moveTo(bare->x, bare->y);
    settle(game);
    game.desktop().buttonDown(MouseButton::Left);
    settle(game);
    const toolkit::Rect& r = hen->bounds();
    for (int step = 1; step <= 4; ++step) {
        game.moveTo(bare->x + (r.x + r.width / 2 - bare->x) * step / 4, bare->y + (r.y + r.height / 2 - bare->y) * step / 4);
        game.runFor(30);
    }
    game.desktop().buttonUp(MouseButton::Left);
    game.runFor(30);
    EXPECT_FALSE(hen->visible());
    EXPECT_EQ(state().HensLeft, 7);
}

// A letter typed while the player's own pointer move waits in the queue, before or after it:
// the pointer goes onto the hen and the move that reaches the scene is there.
TEST_F(TouchTest, ALetterTypedWhileAPointerMoveIsQueuedCatchesItsHen)
{
    const std::optional<Point> bare = barePoint(form());
    ASSERT_TRUE(bare);
    struct Row {
        const char* what;
        bool moveFirst;
        char letter;
        Picture* hen;
    };
    const Row rows[] = {
        {"the move, then the letter", true, 'A', form().Image1},
        {"the letter, then the move", false, 'C', form().Image2},
    };
    int left = 8;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const auto* label = dynamic_cast<const Label*>(form().findComponent("Label" + row.hen->name().substr(5)));
        ASSERT_TRUE(label);
        ASSERT_EQ(label->caption(), std::string(1, row.letter));
        if (row.moveFirst)
            game.moveTo(bare->x, bare->y);
        game.keyDown(vk::letter(row.letter));
        if (!row.moveFirst)
            game.moveTo(bare->x, bare->y);
        settle(game);
        EXPECT_FALSE(row.hen->visible());
        EXPECT_EQ(state().HensLeft, --left);
    }
}

TEST_F(TouchTest, BallModeDoesNotApplyInTheFirstTwoLevels)
{
    state().BallMode = true;
    Picture* hen = reachableHen();
    ASSERT_TRUE(hen);
    moveOnto(*hen, true);
    EXPECT_FALSE(hen->visible());
}

TEST_F(TouchTest, DisabledHenIsCaughtWhenThePointerEntersIt)
{
    // As while paused: moves pass over the disabled hens to the window, but entering one counts.
    form().disableImages->execute();
    Picture* hen = reachableHen();
    ASSERT_TRUE(hen);
    moveOnto(*hen, true);
    EXPECT_FALSE(hen->visible());
    EXPECT_EQ(state().HensLeft, 7);
}

TEST_F(TouchTest, LetterSoundsReplaceTheCatchSound)
{
    state().LetterSoundOn = true;
    Picture* hen = reachableHen();
    ASSERT_TRUE(hen);
    const size_t before = sounds();
    moveOnto(*hen, true);
    EXPECT_FALSE(hen->visible());
    EXPECT_EQ(sounds(), before);
}

TEST_F(TouchTest, EighthCatchShowsZeroHensUntilTheNewLevelBegins)
{
    catchUntilLevelChange(game);
    ASSERT_TRUE(state().LevelChangeBusy);
    EXPECT_EQ(form().HenAnzeige->caption(), "0");
    EXPECT_EQ(form().HenCountBar->position(), 0);
    finishLevelChange(game);
    EXPECT_EQ(form().HenAnzeige->caption(), "8");
    EXPECT_EQ(form().HenCountBar->position(), 8);
}

struct BallTest : TouchTest {
    void SetUp() override
    {
        TouchTest::SetUp();
        playToLevel(game, 3);
    }
};

TEST_F(BallTest, CaughtHenBecomesAHarmlessBallUntilTheBallsAreArmed)
{
    Picture* hen = reachableHen();
    ASSERT_TRUE(hen);
    Label* label = dynamic_cast<Label*>(form().findComponent("Label" + hen->name().substr(5)));
    const Picture& ballPicture = hen->helpContext() == 1 ? *form().BallRight : *form().BallLeft;
    moveOnto(*hen, true);
    const uint64_t caught = game.now();

    // Counted once, although the touch came as a move and then as the pointer entering the ball.
    EXPECT_EQ(state().HensLeft, 7);
    EXPECT_EQ(state().TouchCount, 2);
    EXPECT_TRUE(hen->visible());
    EXPECT_FALSE(hen->enabled());
    EXPECT_EQ(hen->hint(), "");
    EXPECT_EQ(hen->graphic(), ballPicture.graphic());
    EXPECT_FALSE(label->visible());

    // Moves over the fresh ball reach the window beneath and open the gate.
    const toolkit::Rect r = hen->bounds();
    game.moveTo(r.x + r.width / 2 + 1, r.y + r.height / 2);
    settle(game);
    EXPECT_EQ(state().TouchCount, 0);

    game.runFor(uint32_t(caught + 1499 - game.now()));
    EXPECT_FALSE(hen->enabled());
    game.runFor(1);
    EXPECT_TRUE(hen->enabled());

    // Now a move over it costs a life.
    game.moveTo(r.x + r.width / 2, r.y + r.height / 2);
    settle(game);
    EXPECT_EQ(state().Lives, 2);
}

// A child who caught a hen goes back over its ball at once, from bare ground and with a letter:
// a ball not yet armed costs nothing, counts nothing and makes no sound.
TEST_F(BallTest, AFreshBallTouchedAgainBeforeItIsArmedCostsNothing)
{
    Picture* hen = reachableHen();
    ASSERT_TRUE(hen);
    moveOnto(*hen, true);
    ASSERT_EQ(hen->hint(), "");
    const size_t soundsAfterCatch = sounds();
    for (int again = 0; again < 3; ++again) {
        game.runFor(300);
        moveOnto(*hen, true);
    }
    const auto* label = dynamic_cast<const Label*>(form().findComponent("Label" + hen->name().substr(5)));
    ASSERT_TRUE(label);
    game.keyDown(vk::letter(label->caption()[0]));
    settle(game);
    EXPECT_EQ(state().Lives, 3);
    EXPECT_TRUE(form().Tavro1->visible());
    EXPECT_TRUE(form().Tavro2->visible());
    EXPECT_FALSE(form().VogelDust->visible());
    EXPECT_EQ(state().HensLeft, 7);
    EXPECT_EQ(sounds(), soundsAfterCatch);
    EXPECT_FALSE(hen->enabled()) << "armed early";
}

TEST_F(BallTest, EveryCatchPutsOffArmingTheBalls)
{
    Picture* first = reachableHen();
    ASSERT_TRUE(first);
    moveOnto(*first, true);
    const uint64_t firstCatch = game.now();
    game.runFor(1000);
    Picture* second = reachableHen();
    ASSERT_TRUE(second);
    moveOnto(*second, true);
    const uint64_t secondCatch = game.now();

    game.runFor(uint32_t(firstCatch + 1500 - game.now()));
    EXPECT_FALSE(first->enabled());
    game.runFor(uint32_t(secondCatch + 1500 - game.now()));
    EXPECT_TRUE(first->enabled());
    EXPECT_TRUE(second->enabled());
}

TEST_F(BallTest, ABallKeepsTheSizeOfTheHenItWas)
{
    Picture* hen = reachableHen();
    ASSERT_TRUE(hen);
    const toolkit::Rect before = hen->bounds();
    moveOnto(*hen, true);
    ASSERT_EQ(hen->hint(), "");
    ASSERT_EQ(hen->graphic(), (hen->helpContext() == 1 ? form().BallRight : form().BallLeft)->graphic());
    EXPECT_EQ(hen->bounds(), before);
}

// The cloud lies over the ball it came from and over every hen, under the letters.
TEST_F(BallTest, TheDustCloudCoversTheBallThatWasHit)
{
    Picture* hen = reachableHen();
    ASSERT_TRUE(hen);
    moveOnto(*hen, true);
    game.runFor(1500);
    moveOnto(*hen, true);
    ASSERT_TRUE(form().VogelDust->visible());
    const Point pointer = game.desktop().pointerPos();
    const toolkit::Bitmap& cloud = form().VogelDust->graphic()->pixels();
    int cloudPixels = 0;
    int shown = 0;
    for (int dy = -10; dy <= 10; ++dy)
        for (int dx = -10; dx <= 10; ++dx) {
            const uint32_t drawn = cloud.at(38 + dx, 38 + dy);
            if (drawn >> 24 == 0xFF && drawn != cloud.at(0, cloud.height - 1)) {
                ++cloudPixels;
                shown += game.pixel(pointer.x + dx, pointer.y + dy) == (drawn & 0xFFFFFFu);
            }
        }
    EXPECT_GT(cloudPixels, 100);
    EXPECT_EQ(shown, cloudPixels);
}

TEST_F(BallTest, WithLetterSoundsOnCatchesAndBallHitsAreSilent)
{
    game.keyDown(vk::F4);
    settle(game);
    ASSERT_TRUE(state().LetterSoundOn);
    const size_t before = sounds();
    Picture* hen = reachableHen();
    ASSERT_TRUE(hen);
    moveOnto(*hen, true);
    ASSERT_EQ(hen->hint(), "");
    game.runFor(1500);
    moveOnto(*hen, true);
    EXPECT_EQ(state().Lives, 2);
    EXPECT_TRUE(form().VogelDust->visible());
    EXPECT_EQ(sounds(), before);
}

// Three armed balls touched one after the other: the first two cost a life each with a blocking
// pause, the third ends the game.
TEST_F(BallTest, ArmedBallsCostLivesUntilTheGameIsOver)
{
    const toolkit::Size screen = game.desktop().screenSize();
    auto armedBall = [&]() -> Picture* {
        Picture* hen = reachableHen();
        if (!hen)
            return nullptr;
        moveOnto(*hen, true);
        game.runFor(1500);
        return hen;
    };

    for (int lives = 3; lives > 1; --lives) {
        SCOPED_TRACE(std::to_string(lives) + " lives");
        Picture* ball = armedBall();
        ASSERT_TRUE(ball);
        ASSERT_TRUE(ball->enabled());
        const int secondsLeft = form().ZeitTimer->tag();
        const size_t logBefore = game.desktop().log().size();
        moveOnto(*ball, true);
        const Point pointer = game.desktop().pointerPos();

        // Inside the first pause: the cloud on the pointer, the pointer hidden, nothing touchable.
        EXPECT_EQ(state().Lives, lives - 1);
        EXPECT_EQ(form().Tavro2->visible(), false);
        EXPECT_EQ(form().Tavro1->visible(), lives == 2 ? false : true);
        EXPECT_TRUE(form().VogelDust->visible());
        EXPECT_EQ(form().VogelDust->bounds(), (toolkit::Rect{pointer.x - 38, pointer.y - 38, 77, 77}));
        EXPECT_EQ(game.desktop().pointerShowCount(), -1);
        for (Picture* hen : form().hens())
            EXPECT_FALSE(hen->enabled()) << hen->name();

        // Inside the second: the cloud gone, the pointer shown at the centre of the screen.
        game.runFor(3000);
        EXPECT_FALSE(form().VogelDust->visible());
        EXPECT_EQ(game.desktop().pointerPos(), (Point{screen.width / 2, screen.height / 2}));
        EXPECT_EQ(game.desktop().pointerShowCount(), 0);

        game.runFor(1500);
        EXPECT_TRUE(ball->enabled());
        EXPECT_EQ(ball->hint(), "");
        // The clock stood still: after the pause at most the one tick that fell due.
        EXPECT_GE(form().ZeitTimer->tag(), secondsLeft - 1);

        const std::vector<std::string> all = game.desktop().log();
        std::vector<std::string> lines(all.begin() + ptrdiff_t(logBefore), all.end());
        lines.erase(std::remove_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("sound memory", 0) == 0 || l == "sound stop"; }),
                    lines.end());
        const std::vector<std::string> expected = {
            "sound file " + media.path() + "/#_hen-explode.wav",
            "pointer count -1",
            "sleep 3000",
            "pointer " + std::to_string(screen.width / 2) + "," + std::to_string(screen.height / 2),
            "pointer count 0",
            "sleep 1500",
        };
        ASSERT_GE(lines.size(), expected.size());
        EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + ptrdiff_t(expected.size())), expected);
    }

    Picture* ball = armedBall();
    ASSERT_TRUE(ball);
    moveOnto(*ball, true);
    EXPECT_EQ(state().Lives, 0);
    EXPECT_FALSE(form().Tavro1->visible());
    EXPECT_TRUE(form().VogelDust->visible());
    EXPECT_EQ(game.desktop().pointerShowCount(), 0);
    EXPECT_EQ(game.log("sleep ").back(), "sleep 500");

    game.runFor(2000);
    ASSERT_TRUE(game.box());
    EXPECT_EQ(game.log("sound file ").back(), "sound file " + media.path() + "/#_game-over.wav");
    game.answerBox();
    game.runFor(100);
    EXPECT_TRUE(game.finished());
    EXPECT_EQ(game.exitCode(), 0);
}

// Start and Stop within the start-up phase show the hens again, but the round never began:
// the touch switch stays off and no touch catches anything.
TEST(TouchSwitch, HensShownAgainAfterAnEarlyStopCannotBeCaught)
{
    GameDriver game;
    TGameForm& form = game.form();
    game.click(*form.StartExitButton);
    game.runFor(100);
    game.click(*form.StartExitButton);
    game.runFor(1600);
    ASSERT_EQ(game.box(), nullptr);
    const size_t sounds = game.log("sound ").size();
    for (uint32_t wait : {0u, 2000u}) {
        SCOPED_TRACE(wait ? "after the start-up phase" : "within the start-up phase");
        game.runFor(wait);
        for (Picture* hen : form.hens()) {
            ASSERT_TRUE(hen->visible());
            if (touchHen(game, *hen)) {
                EXPECT_TRUE(hen->visible()) << hen->name();
            }
        }
        EXPECT_EQ(game.state().HensLeft, 8);
    }
    EXPECT_EQ(game.log("sound ").size(), sounds);
}

// A catch sound that is not a wave at all is still read whole at start-up and handed to the
// desktop as it is; what the desktop makes of it is its own affair.
TEST(TouchDamagedCatchSound, GarbageIsPreloadedAndEveryCatchPlaysItFromMemory)
{
    std::vector<uint8_t> garbage(700);
    uint32_t seed = 2024;
    for (uint8_t& byte : garbage) {
        seed = seed * 1103515245u + 12345u;
        byte = uint8_t(seed >> 16);
    }
    MediaFolder media;
    media.write("#_hen-catch.wav", garbage);
    GameOptions options;
    options.programPath = media.programPath();
    GameDriver game(options);
    game.runFor(10);
    EXPECT_EQ(game.box(), nullptr);
    ASSERT_NE(game.state().CatchSoundData, nullptr);
    EXPECT_EQ(*game.state().CatchSoundData, garbage);

    startRound(game);
    catchUntilLevelChange(game);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    EXPECT_EQ(game.log("sound memory"), std::vector<std::string>(8, "sound memory 700"));
    EXPECT_TRUE(game.log("sound file").empty());
    finishLevelChange(game);
    EXPECT_EQ(game.state().Level, 2);

    game.keyDown(vk::Escape);
    game.runFor(1500);
    ASSERT_TRUE(game.box());
    game.answerBox();
    game.runFor(100);
    EXPECT_TRUE(game.finished());
    EXPECT_EQ(game.exitCode(), 0);
}

} // namespace
