// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up with the player's media files: a catch sound that fails (a damaged background alone is
// in startup_test.cpp), and a game folder whose real name has capitals. What the game plays is checked by the file it asks the desktop for.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "app/program.h"
#include "media/picture_file.h"
#include "support/play.h"
#include "toolkit/message_box.h"

namespace fs = std::filesystem;

namespace {

using namespace play;

constexpr uint32_t BackgroundColour = 0x305020;

// A file that exists but cannot be opened for reading: a socket.
void makeUnopenable(const std::string& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(path.size(), sizeof address.sun_path);
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0) << std::strerror(errno);
    ::close(fd);
}

TEST(StartupMedia, AFailingFileGivesOneErrorBoxAndTheHensStillHaveTheirPictures)
{
    struct Row {
        const char* name;
        bool unopenableCatchSound;
        bool damagedBackground;
        const char* named;  // the file the box names
    };
    const Row rows[] = {
        {"a catch sound that cannot be opened", true, false, "#_hen-catch.wav"},
        {"and a damaged first background: the first failure is told", true, true, "#_hen-catch.wav"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MediaFolder media;
        if (row.unopenableCatchSound)
            makeUnopenable(media.path() + "/#_hen-catch.wav");
        if (row.damagedBackground)
            media.write("#_background1.bmp", std::string("BM this is not a bitmap"));
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        GameOptions options;
        options.programPath = media.programPath();
        GameDriver game(options);
        game.runFor(10);

        ASSERT_NE(game.box(), nullptr);
        EXPECT_EQ(game.box()->caption(), "Hennix");
        EXPECT_NE(game.box()->text().find(row.named), std::string::npos) << game.box()->text();
        const TGameForm& form = game.form();
        for (const Picture* hen : form.hens())
            EXPECT_EQ(hen->graphic(), (hen->helpContext() == 1 ? form.VogelRight : form.VogelLeft)->graphic()) << hen->name();
        EXPECT_EQ(form.Tavro2->graphic(), form.Tavro1->graphic());
        EXPECT_TRUE(game.desktop().desktopLocked());
        EXPECT_TRUE(game.desktop().screenSaverInhibited());
        game.answerBox();
        game.runFor(10);
        EXPECT_EQ(game.box(), nullptr);
        EXPECT_EQ(game.log("box").size(), 1u);

        // The round plays as usual, without a catch sound in memory.
        startRound(game);
        catchUntilLevelChange(game);
        EXPECT_TRUE(game.log("sound memory").empty());
        EXPECT_EQ(game.state().Level, 2);
    }
}

// The game lower-cases its folder's name; the media in the real folder are found all the same.
// The program reads its first background before the window exists: the file must be the one the
// window then shows, found the same way (the user's folder first, a bitmap before a JPEG).
TEST(StartupMedia, TheBackgroundReadAheadIsTheOneTheWindowShows)
{
    MediaFolder program;
    MediaFolder user;
    struct Case {
        const char* name;
        std::vector<std::pair<const MediaFolder*, std::string>> files;
        const MediaFolder* expectedFolder;
        std::string expectedFile;
    };
    const Case cases[] = {
        {"the program's bitmap", {{&program, "#_background1.bmp"}, {&program, "#_background1.jpg"}}, &program, "#_background1.bmp"},
        {"the program's JPEG", {{&program, "#_background1.jpg"}}, &program, "#_background1.jpg"},
        {"the user's file first", {{&program, "#_background1.bmp"}, {&user, "#_BACKGROUND1.JPG"}}, &user, "#_BACKGROUND1.JPG"},
        {"none", {{&program, "#_background2.bmp"}}, nullptr, ""},
    };
    LaunchOptions launch;
    launch.userFolder = user.path();
    auto clear = [](const MediaFolder& folder) {
        for (const auto& entry : fs::directory_iterator(folder.path()))
            fs::remove(entry.path());
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear(program);
        clear(user);
        for (const auto& [folder, name] : c.files)
            folder->write(name, std::vector<uint8_t>{});
        const std::string expected = c.expectedFolder ? (fs::path(c.expectedFolder->path()) / c.expectedFile).string() : "";
        EXPECT_EQ(firstBackgroundFile(launch, program.programPath()), expected);
    }

    // What main reads ahead is what the window shows: changed on disk once read, the file still
    // shows as it was read.
    clear(program);
    program.write("#_background1.bmp", plainBitmap(8, 6, BackgroundColour));
    GameOptions options;
    options.programPath = program.programPath();
    options.preload = [&] {
        StartupPreload preload = StartupPreload::forGame({}, program.programPath());
        preload.firstBackground.wait();
        program.write("#_background1.bmp", plainBitmap(8, 6, 0x0000FF));
        return preload;
    };
    GameDriver game(options);
    game.runFor(10);
    EXPECT_EQ(game.box(), nullptr);
    EXPECT_EQ(game.pixel(600, 600), BackgroundColour);
}

// A background read ahead for another file than the one the window loads first (the user's,
// here) is not shown, and is dropped: a later F9 that finds that file reads it afresh, and shows
// neither the picture read ahead nor the error it met.
TEST(StartupMedia, ABackgroundReadAheadForAnotherFileIsDroppedUnused)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> readAhead; // the program's background 1 when it was read ahead
    };
    const Case cases[] = {
        {"a picture since replaced", plainBitmap(8, 6, 0xFF0000)},
        {"a damaged file since mended", std::vector<uint8_t>{'B', 'M', 1, 2, 3}},
    };
    constexpr uint32_t UserColour = 0x0000FF, MendedColour = 0x00FF00;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MediaFolder program;
        MediaFolder user;
        program.write("#_background1.bmp", c.readAhead);
        user.write("#_background1.bmp", plainBitmap(8, 6, UserColour));
        GameOptions options;
        options.programPath = program.programPath();
        options.launch.userFolder = user.path();
        options.preload = [&] {
            StartupPreload preload;
            preload.firstBackground = media::PictureLoading(program.path() + "/#_background1.bmp", toolkit::PixelAllocator(preload.pictureMemory));
            preload.firstBackground.wait();
            program.write("#_background1.bmp", plainBitmap(8, 6, MendedColour));
            return preload;
        };
        GameDriver game(options);
        game.runFor(10);
        EXPECT_EQ(game.box(), nullptr);
        EXPECT_EQ(game.pixel(600, 600), UserColour);

        fs::remove(user.path() + "/#_background1.bmp");
        game.keyDown(vk::function(9));
        game.runFor(10);
        EXPECT_EQ(game.box(), nullptr);
        EXPECT_EQ(game.pixel(600, 600), MendedColour);
    }
}

TEST(StartupMedia, TheRealFolderIsFoundWhateverItsCapitals)
{
    const char* const folders[] = {"games/hennix", "Games/hennix", "games/Hennix", "GAMES/HENNIX", "Games/Kids Corner/HeNNiX"};
    for (const char* folder : folders) {
        SCOPED_TRACE(folder);
        MediaFolder base;
        const fs::path dir = fs::path(base.path()) / folder;
        fs::create_directories(dir);
        auto write = [&](const std::string& name, const std::vector<uint8_t>& bytes) {
            std::ofstream(dir / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        };
        const std::vector<uint8_t> catchSound = silentWave(123);
        write("#_hen-catch.wav", catchSound);
        write("#_game-over.wav", silentWave(50));
        write("#_background1.bmp", plainBitmap(8, 6, BackgroundColour));
        GameOptions options;
        options.programPath = (dir / "hennix").string();
        GameDriver game(options);
        game.runFor(10);
        ASSERT_EQ(game.box(), nullptr);

        ASSERT_NE(game.state().CatchSoundData, nullptr);
        EXPECT_EQ(*game.state().CatchSoundData, catchSound);
        EXPECT_EQ(game.pixel(600, 600), BackgroundColour);
        startRound(game);
        game.keyDown(vk::Escape);
        game.runFor(1500);
        const auto played = game.log("sound file ");
        ASSERT_EQ(played.size(), 1u);
        std::error_code error;
        EXPECT_TRUE(fs::equivalent(played[0].substr(std::strlen("sound file ")), dir / "#_game-over.wav", error)) << played[0];
        ASSERT_TRUE(game.box());
        game.answerBox();
        game.runFor(100);
        EXPECT_EQ(game.exitCode(), 0);
    }
}

} // namespace
