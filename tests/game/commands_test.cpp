// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard and mouse commands: the key map row by row, the letter catch, the start keys,
// the help box, pause, the background keys and the mouse buttons over the bare window.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "support/game_driver.h"
#include "support/media_folder.h"
#include "toolkit/message_box.h"

namespace {

using platform::MouseButton;
using platform::Point;

constexpr uint16_t numpad(int digit) { return uint16_t(vk::Numpad0 + digit); }

const std::string HelpCaption = " F1-Help   <https://hennix.example.org>";
const std::string HelpText = "\r\n"
                             "F1 :             \tHelp\r\n"
                             "Return / Space : \tStart\r\n"
                             "Esc :            \tStart / Stop\r\n"
                             "Pause :          \tPause\r\n"
                             "F4 :             \tPlay letter-sound\r\n"
                             "F5 / RightClick :\tShow / Hide  letters\r\n"
                             "F6 / Click :     \tTransparent letters\r\n"
                             "F7 :             \tlower-/UPPER-case letters\r\n"
                             "F8 / F12 :       \tShow / Hide  background  (speeds slow computers)\r\n"
                             "F9 / F10 / F11 : \tChange backgrounds  (#_Background?.bmp /.jpg)\r\n"
                             "\r\n"
                             "  You can use your own sounds and backgrounds !\r\n"
                             "  (Bitmap-backgrounds are faster than jpg-backgrounds !)\r\n";

// A 24-bit bitmap file of the given size, all one grey.
std::vector<uint8_t> bitmapFile(int width, int height)
{
    const int rowBytes = (width * 3 + 3) / 4 * 4;
    const uint32_t dataBytes = uint32_t(rowBytes * height);
    std::vector<uint8_t> file;
    auto u16 = [&](uint32_t v) { file.insert(file.end(), {uint8_t(v), uint8_t(v >> 8)}); };
    auto u32 = [&](uint32_t v) { u16(v & 0xFFFF); u16(v >> 16); };
    file.insert(file.end(), {'B', 'M'});
    u32(54 + dataBytes), u32(0), u32(54);
    u32(40), u32(uint32_t(width)), u32(uint32_t(height)), u16(1), u16(24);
    u32(0), u32(dataBytes), u32(2835), u32(2835), u32(0), u32(0);
    file.resize(file.size() + dataBytes, 0x80);
    return file;
}

// A 5 x 3 grey JPEG.
std::vector<uint8_t> jpegFile()
{
    const std::string hex =
        "ffd8ffdb0043000302020302020303030304030304050805050404050a070706080c0a0c0c0b0a0b0b0d0e12100d0e"
        "110e0b0b1016101113141515150c0f171816141812141514ffc0000b080003000501011100ffc4001400010000000000"
        "0000000000000000000000ffc40014100100000000000000000000000000000000ffda0008010100003f003fffd9";
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(uint8_t(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

std::string captions(const TGameForm& form)
{
    std::string text;
    for (const Label* label : form.labels())
        text += label->caption();
    return text;
}

// A round in level 1 after the start-up phase, letter set 1 under the hens: A C B D E F G H.
class CommandsTest : public ::testing::Test {
protected:
    CommandsTest()
    {
        game.runFor(3000);
        game.click(*game.form().StartExitButton);
        game.runFor(10);
    }

    TGameForm& form() { return game.form(); }
    GameState& state() { return game.state(); }
    Point pointer() { return game.desktop().pointerPos(); }
    Point centreOf(const Picture& hen) { return {hen.left() + hen.width() / 2, hen.top() + hen.height() / 2}; }
    void press(uint16_t key)
    {
        game.keyDown(key);
        game.runFor(10);
    }
    // Runs the handler directly and gives back the key as the handler left it.
    uint16_t handle(uint16_t key)
    {
        form().FormKeyDown(key);
        return key;
    }

    GameDriver game;
};

TEST_F(CommandsTest, PointerKeysMoveThePointerByTwentyPixels)
{
    struct Row {
        const char* name;
        uint16_t key;
        int dx;
        int dy;
    };
    const Row rows[] = {
        {"keypad 6", numpad(6), 0, 20}, {"keypad 3", numpad(3), 0, 20}, {"Down", vk::Down, 0, 20},
        {"keypad 4", numpad(4), 0, -20}, {"keypad 1", numpad(1), 0, -20}, {"Up", vk::Up, 0, -20},
        {"keypad 8", numpad(8), -20, 0}, {"keypad 5", numpad(5), -20, 0}, {"Left", vk::Left, -20, 0},
        {"keypad 2", numpad(2), 20, 0}, {"keypad 0", numpad(0), 20, 0}, {"Right", vk::Right, 20, 0},
        {"keypad 7", numpad(7), 0, 0}, {"keypad 9", numpad(9), 0, 0},
    };
    // Letters off, so the keypad digits are not tried as the letters A to I.
    state().LettersOn = false;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        game.moveTo(300, 700);
        game.runFor(10);
        EXPECT_EQ(handle(row.key), 0);
        EXPECT_EQ(pointer(), (Point{300 + row.dx, 700 + row.dy}));
    }
}

TEST_F(CommandsTest, PointerKeysAtTheScreenEdgesStillAskAndThePointerStaysOnTheScreen)
{
    struct Row {
        const char* name;
        Point from;
        uint16_t key;
        Point to;
    };
    const Row rows[] = {
        {"Down at the bottom", {10, 767}, vk::Down, {10, 767}},
        {"Up at the top", {10, 0}, vk::Up, {10, 0}},
        {"Left at the left edge", {0, 10}, vk::Left, {0, 10}},
        {"Right at the right edge", {1023, 10}, vk::Right, {1023, 10}},
    };
    state().LettersOn = false;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        game.moveTo(row.from.x, row.from.y);
        game.runFor(10);
        const size_t asked = game.log("pointer ").size();
        handle(row.key);
        EXPECT_EQ(game.log("pointer ").size(), asked + 1);
        EXPECT_EQ(pointer(), row.to);
    }
}

TEST_F(CommandsTest, AHeldKeyRepeatsItsCommand)
{
    state().LettersOn = false;
    game.moveTo(300, 300);
    for (int repeat = 0; repeat < 3; ++repeat)
        game.keyDown(vk::Down);
    game.runFor(10);
    EXPECT_EQ(pointer(), (Point{300, 360}));
}

TEST_F(CommandsTest, SwitchKeysFlipTheirSettingAndBackAgain)
{
    struct Row {
        const char* name;
        uint16_t key;
        std::function<bool(TGameForm&)> setting;
    };
    const Row rows[] = {
        {"F4 letter sounds", vk::F4, [](TGameForm& f) { return f.state.LetterSoundOn; }},
        {"F5 letters", vk::function(5), [](TGameForm& f) { return f.state.LettersOn && f.Label1->visible(); }},
        {"F6 transparency", vk::function(6), [](TGameForm& f) { return f.state.LettersTransparent && f.Label8->transparent(); }},
        {"F7 case", vk::function(7), [](TGameForm& f) { return f.state.UpperCaseLetters && f.Label1->caption() == "A"; }},
        {"F8 background", vk::function(8), [](TGameForm& f) { return f.Background->visible(); }},
        {"F12 background", vk::F12, [](TGameForm& f) { return f.Background->visible(); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const bool before = row.setting(form());
        EXPECT_EQ(handle(row.key), 0);
        EXPECT_NE(row.setting(form()), before);
        EXPECT_EQ(handle(row.key), 0);
        EXPECT_EQ(row.setting(form()), before);
    }
}

TEST_F(CommandsTest, F8ThenF12HideAndShowTheBackground)
{
    press(vk::function(8));
    EXPECT_FALSE(form().Background->visible());
    press(vk::F12);
    EXPECT_TRUE(form().Background->visible());
}

TEST_F(CommandsTest, KeysWithoutACommandAreMarkedHandledAndDoNothing)
{
    state().LettersOn = false;
    const Point before = pointer();
    // Insert, keypad 7, Scroll Lock and a letter while letters are off.
    for (uint16_t key : {uint16_t(0x2D), numpad(7), uint16_t(0x91), vk::letter('Q')}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(handle(key), 0);
    }
    EXPECT_EQ(pointer(), before);
    EXPECT_EQ(form().StartExitButton->caption(), "Stop (1)");
}

// --- The letter catch ------------------------------------------------------------------------

TEST_F(CommandsTest, TypingALetterCatchesTheHenThatShowsItWhateverItsCase)
{
    press(vk::function(7));
    ASSERT_EQ(captions(form()), "acbdefgh");
    press(vk::letter('C'));
    EXPECT_EQ(pointer(), centreOf(*form().Image2));
    EXPECT_FALSE(form().Image2->visible());
    EXPECT_FALSE(form().Label2->visible());
    EXPECT_EQ(state().HensLeft, 7);
    EXPECT_EQ(form().HenAnzeige->caption(), "7");
}

TEST_F(CommandsTest, TheLetterCatchAsksOnlyThatThePointerGoesOntoTheHen)
{
    const Point target = centreOf(*form().Image4);
    EXPECT_EQ(handle(vk::letter('D')), 0);
    EXPECT_EQ(pointer(), target);
    EXPECT_EQ(state().HensLeft, 8) << "the catch comes with the pointer move";
    // The move reaches the hen when the game next processes messages (here: the repaint tick).
    game.runFor(50);
    EXPECT_EQ(state().HensLeft, 7);
}

TEST_F(CommandsTest, KeypadDigitsAreTriedAsTheLettersAToIFirst)
{
    // Set 1 shows A under Image1: keypad 1 catches it.
    press(numpad(1));
    EXPECT_FALSE(form().Image1->visible());
    EXPECT_EQ(state().HensLeft, 7);

    // Set 3 (Q to X) has no A: keypad 1 moves the pointer up instead.
    form().showLetters->execute();
    form().showLetters->execute();
    ASSERT_EQ(captions(form()), "QRSTUVWX");
    game.moveTo(300, 700);
    game.runFor(10);
    press(numpad(1));
    EXPECT_EQ(pointer(), (Point{300, 680}));
}

TEST_F(CommandsTest, FunctionKeysNeverCatchF1NotEvenTheHenLabelledP)
{
    form().showLetters->execute();
    ASSERT_EQ(captions(form()), "IJKLMNOP");
    game.moveTo(300, 700);
    game.runFor(10);
    press(vk::F1);
    EXPECT_EQ(pointer(), (Point{300, 700}));
    EXPECT_EQ(state().HensLeft, 8);
    ASSERT_NE(game.box(), nullptr);
    EXPECT_EQ(game.box()->caption(), HelpCaption);
}

TEST_F(CommandsTest, LettersThatCatchNothing)
{
    struct Row {
        const char* name;
        bool lettersOn;
        uint16_t key;
    };
    const Row rows[] = {
        {"a letter no label shows", true, vk::letter('Z')},
        {"letters switched off", false, vk::letter('A')},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (state().LettersOn != row.lettersOn)
            press(vk::function(5));
        game.moveTo(300, 700);
        game.runFor(10);
        EXPECT_EQ(handle(row.key), 0);
        game.runFor(10);
        EXPECT_EQ(pointer(), (Point{300, 700}));
        EXPECT_EQ(state().HensLeft, 8);
    }
}

TEST_F(CommandsTest, WithLettersOffTheKeypadOnlyMovesThePointer)
{
    press(vk::function(5));
    game.moveTo(300, 700);
    game.runFor(10);
    press(numpad(1));
    EXPECT_EQ(pointer(), (Point{300, 680}));
    EXPECT_TRUE(form().Image1->visible());
}

TEST_F(CommandsTest, TheLetterOfACaughtHenMovesThePointerAndCatchesNothing)
{
    press(vk::letter('A'));
    ASSERT_EQ(state().HensLeft, 7);
    game.moveTo(300, 700);
    game.runFor(10);
    press(vk::letter('A'));
    EXPECT_EQ(pointer(), centreOf(*form().Image1));
    EXPECT_EQ(state().HensLeft, 7);
}

// The operator keys of the keypad arrive with the codes of the small letters j, k, m, n and o.
TEST_F(CommandsTest, KeypadOperatorKeysCatchTheHensOfJKMNAndO)
{
    struct Row {
        const char* name;
        uint16_t key;
        const char* hen;
    };
    const Row rows[] = {
        {"keypad *", 0x6A, "Image2"}, {"keypad +", 0x6B, "Image3"}, {"keypad -", 0x6D, "Image5"},
        {"keypad .", 0x6E, "Image6"}, {"keypad /", 0x6F, "Image7"},
    };
    form().showLetters->execute();
    ASSERT_EQ(captions(form()), "IJKLMNOP");
    int left = 8;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto* hen = dynamic_cast<const Picture*>(form().findComponent(row.hen));
        const Point centre = centreOf(*hen);
        press(row.key);
        EXPECT_EQ(pointer(), centre);
        EXPECT_FALSE(hen->visible());
        EXPECT_EQ(state().HensLeft, --left);
    }
}

// Inside the countdown the labels are hidden but keep their letters: typing one sends the
// pointer to where that hen stood, and nothing is caught.
TEST_F(CommandsTest, LettersTypedInTheCountdownMoveThePointerAndCatchNothing)
{
    for (char letter : std::string("ACBDEFG"))
        press(vk::letter(letter));
    ASSERT_EQ(state().HensLeft, 1);
    press(vk::letter('H'));
    ASSERT_TRUE(state().LevelChangeBusy);
    game.runFor(1000);
    for (const auto& [letter, hen] : {std::pair{'D', form().Image4}, std::pair{'B', form().Image3}}) {
        SCOPED_TRACE(letter);
        press(vk::letter(letter));
        EXPECT_EQ(pointer(), centreOf(*hen));
        EXPECT_FALSE(hen->visible());
    }
    game.runFor(4500);
    ASSERT_FALSE(state().LevelChangeBusy);
    EXPECT_EQ(state().Level, 2);
    EXPECT_EQ(state().HensLeft, 8);
    for (const Picture* hen : form().hens())
        EXPECT_TRUE(hen->visible()) << hen->name();
}

TEST(CommandsLetterSound, PlaysTheTypedLettersSoundInsteadOfTheCatchSound)
{
    MediaFolder media;
    media.write("#_hen-catch.wav", std::string("RIFF"));
    media.write("E.wav", std::string("RIFF"));
    GameDriver game(GameOptions{{1024, 768}, media.programPath()});
    game.runFor(3000);
    game.click(*game.form().StartExitButton);
    game.keyDown(vk::F4);
    game.keyDown(vk::letter('E'));
    game.runFor(10);
    EXPECT_FALSE(game.form().Image5->visible());
    EXPECT_EQ(game.log("sound file "), (std::vector<std::string>{"sound file " + media.path() + "/E.wav"}));
    EXPECT_TRUE(game.log("sound memory").empty());
}

// --- Start and Stop ----------------------------------------------------------------------------

TEST(CommandsStartKeys, ReturnAndSpaceStartOnlyAsTheFirstStartKey)
{
    struct Row {
        const char* name;
        uint16_t first;
        uint16_t second;
    };
    const Row rows[] = {
        {"Return, then Space", vk::Return, vk::Space},
        {"Space, then Return", vk::Space, vk::Return},
        {"Return, then Return", vk::Return, vk::Return},
        {"Esc, then Return", vk::Escape, vk::Return},
        {"Esc, then Space", vk::Escape, vk::Space},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        GameDriver game;
        game.runFor(3000);
        game.keyDown(row.first);
        game.runFor(10);
        EXPECT_EQ(game.form().StartExitButton->caption(), "Stop (1)");
        game.keyDown(row.second);
        game.runFor(2000);
        EXPECT_EQ(game.state().StartKeyCount, 2);
        EXPECT_TRUE(game.form().ZeitTimer->enabled()) << "the second key did not stop the round";
        EXPECT_EQ(game.box(), nullptr);
    }
}

TEST(CommandsStartKeys, EscStartsAndStopsAtEveryPress)
{
    GameDriver game;
    game.runFor(3000);
    game.keyDown(vk::Return);
    game.runFor(10);
    game.keyDown(vk::Escape);
    game.runFor(1500);
    ASSERT_NE(game.box(), nullptr);
    EXPECT_EQ(game.state().StartKeyCount, 2);
    game.answerBox();
    game.runFor(100);
    EXPECT_EQ(game.exitCode(), 0);
}

// --- Help --------------------------------------------------------------------------------------

TEST(CommandsHelp, F1ShowsTheHelpTextByteForByte)
{
    GameDriver game;
    game.runFor(3000);
    game.keyDown(vk::F1);
    game.runFor(10);
    ASSERT_NE(game.box(), nullptr);
    EXPECT_EQ(game.box()->caption(), HelpCaption);
    EXPECT_EQ(game.box()->text(), HelpText);
    EXPECT_EQ(game.box()->text().size(), 511u);
    EXPECT_EQ(game.box()->flags(), toolkit::box::SystemModal | toolkit::box::IconInformation);
    game.answerBox();
    game.runFor(10);
    EXPECT_EQ(game.box(), nullptr);
}

TEST(CommandsHelp, F1InTheStartUpPhaseIsLeftUnhandled)
{
    GameDriver game;
    uint16_t key = vk::F1;
    game.form().FormKeyDown(key);
    EXPECT_EQ(key, vk::F1);
    game.runFor(10);
    EXPECT_EQ(game.box(), nullptr);
}

// --- Pause -------------------------------------------------------------------------------------

TEST_F(CommandsTest, PauseWorksFromLevelFourOn)
{
    struct Row {
        int level;
        bool pauses;
    };
    for (const Row& row : {Row{1, false}, Row{3, false}, Row{4, true}, Row{14, true}}) {
        SCOPED_TRACE("level " + std::to_string(row.level));
        state().Level = row.level;
        form().MoveTimer->setEnabled(true);
        form().enableImages->execute();

        EXPECT_EQ(handle(vk::Pause), 0);
        EXPECT_EQ(form().MoveTimer->enabled(), !row.pauses);
        for (const Picture* hen : form().hens())
            EXPECT_EQ(hen->enabled(), !row.pauses);

        handle(vk::Pause);
        EXPECT_TRUE(form().MoveTimer->enabled());
        for (const Picture* hen : form().hens())
            EXPECT_TRUE(hen->enabled());
        form().MoveTimer->setEnabled(false);
    }
}

// --- Backgrounds -------------------------------------------------------------------------------

TEST(CommandsBackground, TheBackgroundKeysLoadTheBitmapOrElseTheJpeg)
{
    struct Row {
        const char* name;
        uint16_t key;
        std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
        toolkit::Size loaded;  // {0, 0}: the picture stays as it was
    };
    const Row rows[] = {
        {"F9 with both files", vk::function(9), {{"#_background1.bmp", bitmapFile(7, 2)}, {"#_background1.jpg", jpegFile()}}, {7, 2}},
        {"F10 with the JPEG only", vk::function(10), {{"#_background2.jpg", jpegFile()}}, {5, 3}},
        {"F11 with a damaged bitmap", vk::function(11), {{"#_background3.bmp", {'B', 'M', 1, 2}}, {"#_background3.jpg", jpegFile()}}, {0, 0}},
        {"F11 without files", vk::function(11), {}, {0, 0}},
        {"F9 with upper-case names", vk::function(9), {{"#_BACKGROUND1.BMP", bitmapFile(4, 4)}}, {4, 4}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MediaFolder media;
        for (const auto& [name, bytes] : row.files)
            media.write(name, bytes);
        GameDriver game(GameOptions{{1024, 768}, media.programPath()});
        game.runFor(3000);
        TGameForm& form = game.form();
        const auto before = form.Background->graphic();
        game.keyDown(vk::function(8));  // hidden: a load shows it again
        game.keyDown(row.key);
        game.runFor(10);
        EXPECT_EQ(game.box(), nullptr) << "failures stay silent";
        if (row.loaded.width == 0) {
            EXPECT_EQ(form.Background->graphic(), before);
            EXPECT_FALSE(form.Background->visible());
        } else {
            ASSERT_NE(form.Background->graphic(), nullptr);
            EXPECT_EQ(form.Background->graphic()->size(), row.loaded);
            EXPECT_TRUE(form.Background->visible());
            EXPECT_EQ(form.Background->bounds(), (toolkit::Rect{0, 0, 1024, 768}));
        }
    }
}

// --- The mouse buttons over the bare window ------------------------------------------------------

TEST(CommandsMouse, RightSwitchesLettersLeftTransparencyMiddleNothing)
{
    struct Row {
        MouseButton button;
        bool lettersOn;
        bool transparent;
    };
    for (const Row& row : {Row{MouseButton::Right, false, false}, Row{MouseButton::Left, true, true}, Row{MouseButton::Middle, true, false}}) {
        SCOPED_TRACE(int(row.button));
        GameDriver game;
        game.moveTo(600, 60);
        game.click(row.button);
        game.runFor(10);
        EXPECT_EQ(game.state().LettersOn, row.lettersOn);
        EXPECT_EQ(game.state().LettersTransparent, row.transparent);
        EXPECT_EQ(game.form().StartExitButton->caption(), "Start");
    }
}

} // namespace

// --- A whole game played from the keyboard ------------------------------------------------------

// The player looks for a live hen whose centre nothing else covers, types its letter, and
// waits while the level changes, until all fourteen levels are done.
TEST(CommandsWholeGame, TypingLettersOnlyPlaysAllLevelsToTheEndState)
{
    GameDriver game;
    TGameForm& form = game.form();
    game.runFor(3000);
    game.keyDown(vk::Return);
    game.runFor(10);

    std::vector<int> levelsPlayed;
    int typed = 0;
    while (!game.finished() && game.box() == nullptr && (game.state().Level < 15 || game.state().LevelChangeBusy)) {
        ASSERT_LT(typed, 1000) << "the player got stuck in level " << game.state().Level;
        if (game.state().LevelChangeBusy) {
            game.runFor(100);
            continue;
        }
        const int halfWidth = form.Image1->width() / 2;
        const int halfHeight = form.Image1->height() / 2;
        const auto hens = form.hens();
        const auto labels = form.labels();
        char letter = 0;
        for (size_t k = 0; k < 8 && !letter; ++k) {
            const Point centre{hens[k]->left() + halfWidth, hens[k]->top() + halfHeight};
            if (hens[k]->visible() && TGameForm::isLiveHen(*hens[k]) && form.elementAt(centre, false) == hens[k])
                letter = labels[k]->caption()[0];
        }
        if (!letter) {
            game.runFor(40);
            continue;
        }
        if (levelsPlayed.empty() || levelsPlayed.back() != game.state().Level)
            levelsPlayed.push_back(game.state().Level);
        game.keyDown(vk::letter(char(std::toupper(static_cast<unsigned char>(letter)))));
        ++typed;
        game.runFor(20);
    }

    ASSERT_FALSE(game.finished());
    EXPECT_EQ(game.box(), nullptr);
    EXPECT_EQ(game.state().Level, 15);
    std::vector<int> allLevels;
    for (int level = 1; level <= 15; ++level)
        allLevels.push_back(level);
    EXPECT_EQ(levelsPlayed, std::vector<int>(allLevels.begin(), allLevels.end() - 1));
    EXPECT_EQ(form.StartExitButton->caption(), "Stop (15)");
    EXPECT_FALSE(form.TavroTimer->enabled());
    for (const Picture* hen : form.hens())
        EXPECT_FALSE(hen->visible());
    EXPECT_GE(typed, 14 * 8) << "every hen was caught by its letter";
    EXPECT_GE(game.state().Lives, 1);
    EXPECT_GT(form.ZeitTimer->tag(), 0);

    // The end state: the clock runs down to game over.
    game.runFor(uint32_t(form.ZeitTimer->tag()) * 1000 + 1500);
    ASSERT_NE(game.box(), nullptr);
    EXPECT_EQ(game.box()->caption(), " Hennix over  <https://hennix.example.org>");
    game.answerBox();
    game.runFor(100);
    EXPECT_EQ(game.exitCode(), 0);
    EXPECT_EQ(game.log("box ").size(), 1u);
}
