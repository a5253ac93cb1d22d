// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up, the start-up phase, keeping in front and giving the desktop back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "base/ascii.h"
#include "support/game_driver.h"
#include "toolkit/message_box.h"

namespace fs = std::filesystem;

namespace {

// A program folder of its own, with the given files in it.
struct MediaFolder {
    fs::path dir;
    explicit MediaFolder(const std::string& name)
    {
        dir = fs::temp_directory_path() / ("hennix-" + name + "-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~MediaFolder() { fs::remove_all(dir); }
    void write(const std::string& file, const std::string& bytes) const { std::ofstream(dir / file, std::ios::binary) << bytes; }
    std::string program() const { return (dir / "hennix").string(); }
};

} // namespace

TEST(StartupTest, TheWindowCoversTheScreenWithOnlyTheStatusCornerShowing)
{
    GameDriver game;
    TGameForm& f = game.form();
    EXPECT_EQ(f.bounds(), (toolkit::Rect{0, 0, 1024, 768}));
    EXPECT_EQ(f.Background->bounds(), (toolkit::Rect{0, 0, 1024, 768}));
    for (const toolkit::Element* e : f.elements()) {
        SCOPED_TRACE(e->name());
        const bool statusCorner = e == f.Background || e == f.LivesBevel || e == f.Tavro1 || e == f.Tavro2 || e == f.StartExitButton ||
                                  e == f.HenCountBar || e == f.ZeitBar;
        EXPECT_EQ(e->visible(), statusCorner);
    }
    EXPECT_TRUE(game.desktop().desktopLocked());
    EXPECT_TRUE(game.desktop().screenSaverInhibited());
    // Without media the window colour shows, and the life icons show their picture.
    EXPECT_EQ(game.pixel(600, 600), toolkit::colors::BtnFace & 0xFFFFFFu);
    EXPECT_NE(game.pixel(102, 24), toolkit::colors::BtnFace & 0xFFFFFFu);
}

TEST(StartupTest, HensKeepTheirRelativeCentresOnAnyScreen)
{
    struct Case {
        platform::Size screen;
        const char* hen;
        toolkit::Point expected;
    } cases[] = {
        {{1024, 768}, "Image1", {135, 191}},
        {{1024, 768}, "Image2", {857, 645}},
        {{800, 600}, "Image1", {99, 145}},
        {{792, 573}, "Image5", {336, 475}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hen);
        GameOptions options;
        options.screen = c.screen;
        GameDriver game(options);
        auto* hen = dynamic_cast<toolkit::Element*>(game.form().findComponent(c.hen));
        ASSERT_NE(hen, nullptr);
        EXPECT_EQ((toolkit::Point{hen->left(), hen->top()}), c.expected);
    }
}

TEST(StartupTest, TheFolderIsLowerCasedAndMediaAreFoundInItFromAnywhere)
{
    MediaFolder folder("Startup");
    const std::string upper = folder.dir.string() + "/Games";
    fs::create_directories(upper);
    std::ofstream(upper + "/#_HEN-CATCH.WAV", std::ios::binary) << std::string("RIFF\x24\0\0\0WAVEfmt ", 16);
    GameOptions options;
    options.programPath = upper + "/hennix";
    GameDriver game(options);
    EXPECT_EQ(game.state().AppDir, ascii::lowerCased(upper));
    ASSERT_NE(game.state().CatchSoundData, nullptr);
    EXPECT_EQ(game.state().CatchSoundData->size(), 16u);
}

TEST(StartupTest, ADamagedFirstBackgroundGivesOneErrorBoxAndTheRestOfTheStartUpStillRuns)
{
    MediaFolder folder("Damaged");
    folder.write("#_background1.bmp", "BM this is not a bitmap");
    GameOptions options;
    options.programPath = folder.program();
    GameDriver game(options);
    game.runFor(10);
    ASSERT_NE(game.box(), nullptr);
    EXPECT_EQ(game.box()->caption(), "Hennix");
    EXPECT_EQ(game.box()->flags() & 0xF0u, toolkit::box::IconError);
    EXPECT_NE(game.box()->text().find("#_background1.bmp"), std::string::npos);
    EXPECT_EQ(game.box()->text().back(), '.');
    EXPECT_NE(game.form().Image1->graphic(), nullptr);
    EXPECT_TRUE(game.desktop().desktopLocked());
    EXPECT_TRUE(game.desktop().screenSaverInhibited());
    game.answerBox();
    game.runFor(10);
    EXPECT_EQ(game.box(), nullptr);
    EXPECT_EQ(game.log("box").size(), 1u);
}

TEST(StartupTest, TheStartUpPhaseEndsAfterThreeSecondsAndRaisesTheWindow)
{
    GameDriver game;
    game.runFor(2999);
    EXPECT_TRUE(game.form().StartTimer->enabled());
    EXPECT_TRUE(game.log("raise").empty());
    game.runFor(1);
    EXPECT_FALSE(game.form().StartTimer->enabled());
    EXPECT_EQ(game.log("raise").size(), 1u);
    EXPECT_TRUE(game.desktop().desktopLocked());
    EXPECT_TRUE(game.desktop().screenSaverInhibited());
}

TEST(StartupTest, TheWindowComesBackInFrontUntilTheQuitSequenceBegins)
{
    GameDriver game;
    game.runFor(3000);
    game.deactivate();
    game.runFor(10);
    EXPECT_EQ(game.log("minimise").size(), 1u);
    EXPECT_EQ(game.log("restore").size(), 1u);
    EXPECT_TRUE(game.desktop().windowVisible());
    game.state().KeepInFront = false;
    game.deactivate();
    game.runFor(10);
    EXPECT_EQ(game.log("restore").size(), 1u);
}

// Once the game-over box is answered, the game lets go at once: a program the player activates
// while the game is ending stays in front.
TEST(StartupTest, AProgramActivatedWhileTheGameEndsStaysInFront)
{
    GameDriver game;
    game.runFor(3000);
    game.keyDown(vk::Return);
    game.runFor(10);
    game.keyDown(vk::Escape);
    game.runFor(1500);
    ASSERT_NE(game.box(), nullptr);
    game.answerBox();
    game.runFor(0);  // the box closes; the quit sequence is in its first pause
    ASSERT_FALSE(game.finished());
    const size_t restored = game.log("restore").size();
    game.deactivate();
    game.runFor(100);
    EXPECT_TRUE(game.finished());
    EXPECT_EQ(game.log("restore").size(), restored);
}

TEST(StartupTest, EveryWayTheProcessEndsGivesTheDesktopBackWithExitCodeZero)
{
    struct Case {
        const char* name;
        std::function<void(GameDriver&)> end;
    } cases[] = {
        {"a signal, or the end of the session", [](GameDriver& g) { g.askToEnd(); }},
        {"game over and its box answered",
         [](GameDriver& g) {
             g.keyDown(vk::Return);
             g.runFor(1000);
             g.keyDown(vk::Escape);
             g.runFor(2000);
             g.answerBox();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameDriver game;
        game.runFor(3500);
        c.end(game);
        game.runFor(1000);
        ASSERT_TRUE(game.finished());
        EXPECT_EQ(game.exitCode(), 0);
        EXPECT_FALSE(game.desktop().desktopLocked());
        EXPECT_FALSE(game.desktop().screenSaverInhibited());
        EXPECT_FALSE(game.desktop().windowExists());
    }
}

// A desktop may turn Alt+F4 into a close request (GNOME through Xwayland), or give a close button
// a child finds. While the game owns the desktop none of them ends it, from the first moment to
// the game-over box; a signal still does, with the desktop given back.
TEST(StartupTest, NoCloseRequestEndsTheGameWhileItOwnsTheDesktop)
{
    struct Case {
        const char* name;
        std::function<void(GameDriver&)> reach;
    } cases[] = {
        {"in the start-up phase", [](GameDriver& g) { g.runFor(100); }},
        {"on the start screen", [](GameDriver& g) { g.runFor(3500); }},
        {"in a round",
         [](GameDriver& g) {
             g.runFor(3500);
             g.keyDown(vk::Return);
             g.runFor(2000);
         }},
        {"with the game-over box open",
         [](GameDriver& g) {
             g.runFor(3500);
             g.keyDown(vk::Return);
             g.runFor(1000);
             g.keyDown(vk::Escape);
             g.runFor(2000);
             ASSERT_NE(g.box(), nullptr);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameDriver game;
        c.reach(game);
        const bool boxOpen = game.box() != nullptr;
        for (int i = 0; i < 3; ++i) {
            game.closeWindow();
            game.runFor(200);
        }
        ASSERT_FALSE(game.finished());
        EXPECT_TRUE(game.desktop().desktopLocked());
        EXPECT_TRUE(game.desktop().windowVisible());
        EXPECT_EQ(game.box() != nullptr, boxOpen);

        game.askToEnd();
        game.runFor(100);
        ASSERT_TRUE(game.finished());
        EXPECT_EQ(game.exitCode(), 0);
        EXPECT_FALSE(game.desktop().desktopLocked());
        EXPECT_FALSE(game.desktop().screenSaverInhibited());
    }
}

// Once the game-over box is answered the game is giving the desktop back: a close request then
// ends it at once, as the desktop expects of a window that does not own it.
TEST(StartupTest, ACloseRequestOnceTheQuitSequenceBeganEndsTheGameAtOnce)
{
    GameDriver game;
    game.runFor(3000);
    game.keyDown(vk::Return);
    game.runFor(10);
    game.keyDown(vk::Escape);
    game.runFor(1500);
    ASSERT_NE(game.box(), nullptr);
    game.answerBox();
    game.runFor(0);  // the box closes; the quit sequence is in its first pause
    ASSERT_FALSE(game.finished());
    game.closeWindow();
    game.runFor(1);
    ASSERT_TRUE(game.finished());
    EXPECT_EQ(game.exitCode(), 0);
    EXPECT_FALSE(game.desktop().desktopLocked());
    EXPECT_FALSE(game.desktop().screenSaverInhibited());
}
