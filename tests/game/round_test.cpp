// SPDX-License-Identifier: GPL-3.0-or-later
// The round from Start to game over, in virtual time: the enlarged hens, the clock, Stop, the
// start-up phase, the about box, the status toggles and the game pointer.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "support/game_driver.h"
#include "support/media_folder.h"
#include "toolkit/colors.h"
#include "toolkit/message_box.h"

namespace {

using platform::MouseButton;

// The box texts are compared character by character, so the leading blanks, tabs and line ends
// below are part of what is checked.
const std::string GameOverCaption = " Hennix over  <https://hennix.example.org>";
const std::string GameOverText = "\r\n\r\n>>>   G A M E   O V E R   <<<\t\t\r\n\r\n";
const std::string AboutCaption = " About Hennix   <https://hennix.example.org>";
const std::string AboutText = "\r\n"
                              "\r\n"
                              "      (-:   H E N N I X   :-)\r\n"
                              "   ======================================\r\n"
                              "\r\n"
                              "      Made by the Hennix developers, December 2026\r\n"
                              "\r\n"
                              "      < https://hennix.example.org >\r\n"
                              "      < hennix@example.org >\r\n"
                              "\r\n"
                              "\r\n"
                              "   I would be happy to get your feedback, suggestions for improvement, ideas ... :-)\r\n"
                              "\r\n";

// Joins the captions in the order of labels(), so that one comparison checks all eight letters and
// their order.
std::string captions(const TGameForm& form)
{
    std::string text;
    for (const Label* label : form.labels())
        text += label->caption();
    return text;
}

// Counts lines equal to the whole text, so a longer line that merely contains it is not counted.
size_t count(const std::vector<std::string>& lines, const std::string& line) { return size_t(std::count(lines.begin(), lines.end(), line)); }

// A game whose start-up phase is over, with a game-over sound in its folder.
class RoundTest : public ::testing::Test {
protected:
    // Runs after the members are built. Three seconds take the game past its start-up phase, in
    // which Stop would not end it and the about box would not open.
    RoundTest() { game.runFor(3000); }

    // Static because it is called while game is still being constructed. It writes the sound first
    // and then returns the path, so the file is in the folder before the game exists.
    static std::string withGameOverSound(const MediaFolder& folder)
    {
        folder.write("#_game-over.wav", std::string("RIFF"));
        return folder.programPath();
    }
    // Running for 0 ms handles what the click has queued without moving the clock, so a test that
    // goes on from here still has the full 300 seconds.
    void start()
    {
        game.click(*game.form().StartExitButton);
        game.runFor(0);
    }
    std::string gameOverSound() const { return "sound file " + media.path() + "/#_game-over.wav"; }

    // Must stay declared before game: members are built in this order and destroyed in reverse,
    // and the game's options are made from this folder.
    MediaFolder media;
    GameDriver game{GameOptions{{1024, 768}, withGameOverSound(media)}};
};

TEST_F(RoundTest, StartShowsTheEnlargedHensWithTheirLettersAndStartsTheClock)
{
    start();
    TGameForm& form = game.form();
    EXPECT_EQ(form.StartExitButton->caption(), "Stop (1)");
    // Start puts the pointer in the middle of the 1024 x 768 desktop.
    EXPECT_EQ(game.desktop().pointerPos(), (platform::Point{512, 384}));
    const auto hens = form.hens();
    const auto labels = form.labels();
    for (size_t k = 0; k < 8; ++k) {
        SCOPED_TRACE("Image" + std::to_string(k + 1));
        EXPECT_TRUE(hens[k]->visible());
        EXPECT_TRUE(hens[k]->enabled());
        EXPECT_FALSE(hens[k]->autoSize());
        EXPECT_EQ(hens[k]->width(), 94);
        EXPECT_EQ(hens[k]->height(), 59);
        EXPECT_TRUE(labels[k]->visible());
        // Each label sits directly below its hen, with the same left side and width, hence top +
        // 59.
        EXPECT_EQ(labels[k]->bounds(), (toolkit::Rect{hens[k]->left(), hens[k]->top() + 59, 94, 22}));
    }
    // The second and third labels carry C and B, so the order of labels() is not quite the
    // alphabetical one.
    EXPECT_EQ(captions(form), "ACBDEFGH");
    EXPECT_EQ(form.ZeitBar->max(), 300);
    EXPECT_EQ(form.ZeitBar->position(), 300);
    EXPECT_EQ(form.ZeitBar->barColor(), toolkit::colors::Red);
    // The timer's tag holds the seconds left, and the bar starts with the same number.
    EXPECT_EQ(form.ZeitTimer->tag(), 300);
    EXPECT_TRUE(form.ZeitTimer->enabled());
    EXPECT_TRUE(form.ProcessMessageTimer->enabled());
    EXPECT_TRUE(form.TavroTimer->enabled());
    // The clock runs from Start, but the hens do not fly yet.
    EXPECT_FALSE(form.MoveTimer->enabled());
    EXPECT_EQ(game.state().Level, 1);
    EXPECT_EQ(game.state().HensLeft, 8);
    // No game pointer in the folder: the standard one stays, and nothing is asked of the desktop.
    EXPECT_EQ(game.desktop().animatedPointer(), nullptr);
    EXPECT_TRUE(game.log("animated pointer").empty());
    EXPECT_TRUE(game.log("standard pointer").empty());
}

TEST_F(RoundTest, TheEnlargementTruncatesAndImage1SetsTheSizeOfAll)
{
    // 61 x 39 grows to 97.6 x 62.4: truncated, not rounded.
    game.form().Image1->setAutoSize(false);
    // Only Image1 gets another size, so finding 97 x 62 on all eight shows that they take theirs
    // from it. The factor is 1.6; the width of 97.6 is what tells truncating from rounding, since
    // 62.4 gives 62 either way.
    game.form().Image1->setBounds(10, 10, 61, 39);
    start();
    for (const Picture* hen : game.form().hens()) {
        EXPECT_EQ(hen->width(), 97);
        EXPECT_EQ(hen->height(), 62);
    }
}

TEST_F(RoundTest, TheClockCountsDownAndItsEndIsGameOverInTheSameTick)
{
    start();
    TGameForm& form = game.form();
    game.runFor(1000);
    EXPECT_EQ(form.ZeitAnzeige->caption(), "299 sec ");
    EXPECT_EQ(form.ZeitBar->position(), 299);

    // Together with the first second this makes 299, which leaves one on the clock and the game
    // still running.
    game.runFor(298 * 1000);
    EXPECT_EQ(form.ZeitTimer->tag(), 1);
    EXPECT_TRUE(game.log(gameOverSound()).empty());

    // The 300th second brings the count to 0, and the same tick must also stop the timers, disable
    // the hens and play the sound. Only the box is still to come.
    game.runFor(1000);
    EXPECT_EQ(form.ZeitTimer->tag(), 0);
    EXPECT_EQ(form.ZeitAnzeige->caption(), "0 sec ");
    EXPECT_EQ(form.ZeitBar->position(), 0);
    EXPECT_FALSE(form.ZeitTimer->enabled());
    EXPECT_FALSE(form.TavroTimer->enabled());
    EXPECT_FALSE(form.ProcessMessageTimer->enabled());
    for (const Picture* hen : form.hens())
        EXPECT_FALSE(hen->enabled());
    EXPECT_EQ(game.log(gameOverSound()).size(), 1u);
    EXPECT_EQ(game.box(), nullptr) << "the message waits 1.5 s";

    // The pause before the box is over after exactly these 1.5 seconds of virtual time.
    game.runFor(1500);
    ASSERT_NE(game.box(), nullptr);
    EXPECT_EQ(game.box()->caption(), GameOverCaption);
    EXPECT_EQ(game.box()->text(), GameOverText);
    EXPECT_EQ(game.box()->flags(), toolkit::box::SystemModal | toolkit::box::IconWarning);
    game.answerBox();
    game.runFor(100);
    EXPECT_EQ(game.exitCode(), 0);
    EXPECT_FALSE(game.desktop().desktopLocked());
}

TEST_F(RoundTest, StopDuringTheRoundEndsTheGame)
{
    start();
    game.runFor(5000);
    // The same button that started the round now acts as Stop.
    game.click(*game.form().StartExitButton);
    game.runFor(0);
    EXPECT_FALSE(game.form().ZeitTimer->enabled());
    // Stopping leaves the seconds in the tag: 300 - 5 = 295.
    EXPECT_EQ(game.form().ZeitTimer->tag(), 295);
    game.runFor(1500);
    ASSERT_NE(game.box(), nullptr);
    EXPECT_EQ(game.box()->caption(), GameOverCaption);
    game.answerBox();
    game.runFor(100);
    EXPECT_EQ(game.exitCode(), 0);
    const std::vector<std::string> log = game.log();
    // Counted on the full log, to show that leaving the game ends it and releases the screen saver
    // once and not twice.
    EXPECT_EQ(count(log, "exit 0"), 1u);
    EXPECT_EQ(count(log, "screen saver allowed"), 1u);
}

TEST_F(RoundTest, AStopDuringTheGameOverPauseRunsGameOverAgainFromInside)
{
    start();
    game.runFor(2000);
    game.keyDown(vk::Escape);
    game.runFor(500);
    EXPECT_EQ(game.log(gameOverSound()).size(), 1u);
    // This key arrives 500 ms into the 1500 ms pause of the first game over, so a second one
    // starts while the first is still waiting.
    game.keyDown(vk::Escape);
    game.runFor(0);
    EXPECT_EQ(game.log(gameOverSound()).size(), 2u) << "the sound starts again";
    // The first pause alone would have ended after 1000 of these milliseconds. That no box shows
    // until 1500 ms after the second key proves that the new pause holds back the old one.
    game.runFor(1499);
    EXPECT_EQ(game.box(), nullptr);
    game.runFor(1);
    ASSERT_NE(game.box(), nullptr);
    EXPECT_EQ(game.box()->caption(), GameOverCaption);
    game.answerBox();
    game.runFor(100);
    EXPECT_EQ(game.exitCode(), 0);
    // Two runs of game over must still lead to a single box.
    EXPECT_EQ(game.log("box ").size(), 1u);
}

// Uses a plain driver instead of the fixture, whose constructor would already have waited until
// the start-up phase was over.
TEST(RoundStartUpPhase, StartAndStopWithinItGoOnWithoutMessageAndGrowTheHensAgain)
{
    GameDriver game;
    TGameForm& form = game.form();
    game.click(*form.StartExitButton);
    game.runFor(100);
    game.click(*form.StartExitButton);
    // Longer than the 1500 ms pause, so a game-over box would be up by now if this Stop had ended
    // the game.
    game.runFor(1600);
    EXPECT_EQ(game.box(), nullptr);
    EXPECT_FALSE(game.finished());
    EXPECT_EQ(form.StartExitButton->caption(), "Stop (1)");
    for (const Picture* hen : form.hens()) {
        EXPECT_TRUE(hen->visible());
        EXPECT_TRUE(hen->enabled());
        // The hens have grown twice: 94 x 59 after one Start, then 94 * 1.6 = 150.4 and 59 * 1.6 =
        // 94.4, both truncated.
        EXPECT_EQ(hen->width(), 150);
        EXPECT_EQ(hen->height(), 94);
    }
    EXPECT_EQ(captions(form), "IJKLMNOP") << "the tail shows the next letter set";
    EXPECT_FALSE(form.ZeitTimer->enabled());
    EXPECT_FALSE(form.MoveTimer->enabled());
    EXPECT_FALSE(form.TavroTimer->enabled());

    // Once the start-up phase is over, Stop ends the game as usual.
    game.runFor(2000);
    // By now 3700 ms have passed, beyond the 3000 that the other tests allow for the start-up
    // phase.
    game.click(*form.StartExitButton);
    game.runFor(1500);
    ASSERT_NE(game.box(), nullptr);
    EXPECT_EQ(game.box()->caption(), GameOverCaption);
    game.answerBox();
    game.runFor(100);
    EXPECT_EQ(game.exitCode(), 0);
}

TEST(RoundAboutBox, OpensOnlyForTheRightButtonAfterTheStartUpPhase)
{
    struct Row {
        const char* name;
        // Milliseconds to let pass before the click; 0 keeps the click inside the start-up phase.
        uint32_t after;
        MouseButton button;
        bool opens;
    };
    const Row rows[] = {
        {"right button in the start-up phase", 0, MouseButton::Right, false},
        {"middle button afterwards", 3000, MouseButton::Middle, false},
        {"right button afterwards", 3000, MouseButton::Right, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        GameDriver game;
        game.runFor(row.after);
        game.click(*game.form().StartExitButton, row.button);
        game.runFor(10);
        // Holds for each row: a right or middle click must not start the round, whether or not it
        // opens the box.
        EXPECT_EQ(game.form().StartExitButton->caption(), "Start");
        // Asserted rather than expected, because the checks that follow use the box and would fail
        // on a null one.
        ASSERT_EQ(game.box() != nullptr, row.opens);
        if (row.opens) {
            EXPECT_EQ(game.box()->caption(), AboutCaption);
            EXPECT_EQ(game.box()->text(), AboutText);
            EXPECT_EQ(game.box()->flags(), toolkit::box::SystemModal | toolkit::box::IconInformation);
        }
    }
}

TEST_F(RoundTest, TheClockRunsOnBehindTheAboutBox)
{
    start();
    game.runFor(1000);
    game.click(*game.form().StartExitButton, MouseButton::Right);
    game.runFor(10);
    ASSERT_NE(game.box(), nullptr);
    EXPECT_EQ(game.box()->caption(), AboutCaption);
    game.runFor(3000);
    // 1000 + 10 + 3000 ms contain four full seconds, so 300 has dropped to 296 although the box
    // was open for most of them.
    EXPECT_EQ(game.form().ZeitTimer->tag(), 296);
    game.answerBox();
    game.runFor(10);
    EXPECT_EQ(game.box(), nullptr);
    EXPECT_EQ(game.form().StartExitButton->caption(), "Stop (1)") << "the about box changes nothing";
}

TEST(RoundStatusToggles, EitherBarTogglesItsLabelWithAnyButtonAlsoBeforeStart)
{
    // A new game for each button, so that both labels start hidden and the first click has to show
    // them.
    for (MouseButton button : {MouseButton::Left, MouseButton::Right, MouseButton::Middle}) {
        SCOPED_TRACE(int(button));
        GameDriver game;
        TGameForm& form = game.form();
        game.click(*form.HenCountBar, button);
        game.click(*form.ZeitBar, button);
        game.runFor(10);
        EXPECT_TRUE(form.HenAnzeige->visible());
        EXPECT_EQ(form.HenAnzeige->caption(), "8");
        EXPECT_TRUE(form.ZeitAnzeige->visible());
        // Before Start there is no time to show, while the hen count is already known.
        EXPECT_EQ(form.ZeitAnzeige->caption(), "?");
        game.click(*form.HenCountBar, button);
        game.click(*form.ZeitBar, button);
        game.runFor(10);
        EXPECT_FALSE(form.HenAnzeige->visible());
        EXPECT_FALSE(form.ZeitAnzeige->visible());
    }
}

// A one-pixel cursor file: the ICO directory with one 32-bit image and its mask.
std::vector<uint8_t> tinyCursorFile()
{
    std::vector<uint8_t> file;
    // Writes the low byte first, as the file format requires; u32 builds on it and writes the low
    // half first.
    auto u16 = [&](uint16_t v) { file.insert(file.end(), {uint8_t(v), uint8_t(v >> 8)}); };
    auto u32 = [&](uint32_t v) { u16(uint16_t(v)); u16(uint16_t(v >> 16)); };
    u16(0), u16(2), u16(1);                  // cursor file, one image
    file.insert(file.end(), {1, 1, 0, 0});   // 1 x 1, no palette
    // The image takes 48 bytes: 40 of header, 4 for the pixel and 4 for the mask row. It begins at
    // 22, after the 6-byte directory and its one 16-byte entry.
    u16(0), u16(0), u32(48), u32(22);        // hot spot, bytes, offset
    // The height is 2 for a one-pixel image because it counts the picture and its mask together.
    u32(40), u32(1), u32(2), u16(1), u16(32); // header: 1 x (2 x 1), 32 bits
    // The fields so far fill 16 bytes; six zero values of 4 bytes complete the 40 that the header
    // declares.
    for (int i = 0; i < 6; ++i)
        u32(0);
    u32(0xFF0000FF);  // one opaque red pixel
    // A mask row has one bit per pixel but is padded to 4 bytes.
    u32(0);           // its mask row
    return file;
}

TEST(RoundGamePointer, StartTakesThePointerFileWhenItLoads)
{
    struct Row {
        const char* name;
        std::vector<uint8_t> file;
        const char* logged;
        bool animated;
    };
    const Row rows[] = {
        {"a cursor under the pointer file's name", tinyCursorFile(), "animated pointer", true},
        {"a damaged file", {'R', 'I', 'F', 'F', 0, 0}, "standard pointer", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MediaFolder media;
        media.write("#_game-cursor.ani", row.file);
        GameDriver game(GameOptions{{1024, 768}, media.programPath()});
        game.runFor(3000);
        game.click(*game.form().StartExitButton);
        game.runFor(10);
        EXPECT_EQ(game.form().StartExitButton->caption(), "Stop (1)");
        // The sum must be 1: Start makes one request to the desktop, for either pointer, and the
        // next check tells which.
        EXPECT_EQ(game.log("animated pointer").size() + game.log("standard pointer").size(), 1u);
        EXPECT_EQ(game.log(row.logged).size(), 1u);
        EXPECT_EQ(game.desktop().animatedPointer() != nullptr, row.animated);
        game.moveOnto(*game.form().StartExitButton);
        game.runFor(10);
        // Holds for both rows, so a file that fails to load also ends the hand shape over the
        // button.
        EXPECT_EQ(game.desktop().pointerShape(), platform::PointerShape::Arrow) << "no hand over the button any more";
    }
}

TEST(RoundHenActions, ShowHideEnableAndDisableReachAllEightHens)
{
    GameDriver game;
    TGameForm& form = game.form();
    // The actions are paired crosswise, visible with disabled and then hidden with enabled, so
    // that a mix-up of the two properties would show.
    form.showHens->execute();
    form.disableImages->execute();
    for (const Picture* hen : form.hens()) {
        EXPECT_TRUE(hen->visible());
        EXPECT_FALSE(hen->enabled());
    }
    form.enableImages->execute();
    form.hideHens->execute();
    for (const Picture* hen : form.hens()) {
        EXPECT_FALSE(hen->visible());
        EXPECT_TRUE(hen->enabled());
    }
}

TEST_F(RoundTest, TheReEnableTickArmsTheHensOnceAndStops)
{
    start();
    TGameForm& form = game.form();
    // The hens are enabled after Start, so they must be disabled first for the tick to have
    // something to do.
    form.disableImages->execute();
    form.EnableTimer->setEnabled(true);
    game.runFor(1500);
    EXPECT_FALSE(form.EnableTimer->enabled());
    for (const Picture* hen : form.hens())
        EXPECT_TRUE(hen->enabled());
}

} // namespace

// For families who lock the game: the game-over box says which word closes it, and nothing else a
// child mashes does; Alt+Esc, the desktop's window switch, is no Stop.
TEST(LockOutTest, OnlyTheWordShownClosesTheGameOverBoxAndAltEscIsNoStop)
{
    MediaFolder media;
    GameOptions options{{1024, 768}, media.programPath()};
    // Has to be set before the driver is built, as the game gets its options at construction.
    options.launch.lockOut = true;
    GameDriver game{options};
    game.runFor(3000);
    game.click(*game.form().StartExitButton);
    game.runFor(0);
    // Sent through the desktop with the Alt flag set, unlike the plain Escape further down, which
    // does stop the round.
    game.desktop().keyDown(vk::Escape, true);
    // Longer than the 1500 ms pause, so a Stop by mistake would already have brought up its box.
    game.runFor(2000);
    EXPECT_TRUE(game.form().ZeitTimer->enabled()) << "Alt+Esc stopped the round";
    EXPECT_EQ(game.box(), nullptr);

    game.keyDown(vk::Escape);
    game.runFor(1500);
    ASSERT_NE(game.box(), nullptr);
    const std::string word = game.box()->closingWord();
    // The length is asserted before the word's first letters are used as keys below.
    ASSERT_EQ(word.size(), 5u);
    EXPECT_EQ(game.box()->text(), GameOverText + "To close, a grown-up types " + word + ".\r\n");
    // The keys include the first two letters of the word followed by Return, to show that a part
    // of the word is not enough.
    for (uint16_t key : {vk::Return, vk::Space, vk::Escape, vk::F4, vk::letter(word[0]), vk::letter(word[1]), vk::Return})
        game.keyDown(key);
    game.desktop().keyDown(vk::Escape, true);
    const toolkit::Rect ok = game.box()->okButton();
    game.moveTo(ok.x + ok.width / 2, ok.y + ok.height / 2);
    // A click in the middle of the OK button must have no effect either.
    game.click();
    game.runFor(500);
    ASSERT_FALSE(game.finished()) << "closed by a key or click a child makes";
    ASSERT_NE(game.box(), nullptr);

    // The word is typed in full after the failed tries, which shows that they do not keep the box
    // from closing.
    for (char letter : word)
        game.keyDown(vk::letter(letter));
    game.runFor(100);
    EXPECT_EQ(game.exitCode(), 0);
}
