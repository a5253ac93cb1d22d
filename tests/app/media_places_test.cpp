// SPDX-License-Identifier: GPL-3.0-or-later
// Media files come from the user's folder, then the program's folder, then the installed default
// set beside the program: the first file found wins.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>

#include "support/game_driver.h"
#include "support/installation.h"
#include "toolkit/message_box.h"

namespace fs = std::filesystem;

namespace {

// A 2x2 bitmap of one colour, 24 bits a pixel.
std::string solidBitmap(uint32_t rgb)
{
    std::string pixelRow = {char(rgb & 0xFF), char(rgb >> 8 & 0xFF), char(rgb >> 16 & 0xFF), char(rgb & 0xFF), char(rgb >> 8 & 0xFF),
                            char(rgb >> 16 & 0xFF), 0, 0};
    auto le32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    std::string header = "BM" + le32(54 + 16) + le32(0) + le32(54);
    header += le32(40) + le32(2) + le32(2) + std::string{1, 0, 24, 0} + le32(0) + le32(16) + le32(2835) + le32(2835) + le32(0) + le32(0);
    return header + pixelRow + pixelRow;
}

constexpr uint32_t Colour[] = {0xCC2020, 0x20CC20, 0x2020CC};

} // namespace

TEST(MediaPlaces, TheFirstPlaceThatHoldsABackgroundWins)
{
    struct Case {
        const char* name;
        std::vector<std::pair<Place, std::string>> files;
        std::optional<Place> shown;  // none: the window colour
    } cases[] = {
        {"the default set alone", {{Data, "#_background1.bmp"}}, Data},
        {"the program's folder before the defaults", {{Data, "#_background1.bmp"}, {ProgramFolder, "#_background1.bmp"}}, ProgramFolder},
        {"the user's folder before both", {{Data, "#_background1.bmp"}, {ProgramFolder, "#_background1.bmp"}, {User, "#_background1.bmp"}}, User},
        {"the user's folder in other capitals", {{Data, "#_background1.bmp"}, {User, "#_BACKGROUND1.BMP"}}, User},
        {"a bitmap before a JPEG in the same place", {{User, "#_background1.bmp"}, {User, "#_background1.jpg"}}, User},
        {"the user's JPEG before a default bitmap", {{Data, "#_background1.bmp"}, {User, "#_background1.jpg"}}, std::nullopt},
        {"none anywhere", {}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Installation installation;
        for (const auto& [place, file] : c.files)
            // The JPEGs here are damaged: finding one shows the error and no picture.
            installation.write(place, file, file.ends_with(".jpg") || file.ends_with(".JPG") ? "not a JPEG" : solidBitmap(Colour[place]));
        GameDriver game(installation.options());
        game.runFor(10);
        const bool jpegFound = !c.files.empty() && !c.shown;
        EXPECT_EQ(game.box() != nullptr, jpegFound);
        if (jpegFound) {
            EXPECT_NE(game.box()->text().find(installation.folder(User).string()), std::string::npos) << game.box()->text();
        }
        EXPECT_EQ(game.pixel(600, 600), c.shown ? Colour[*c.shown] : toolkit::colors::BtnFace & 0xFFFFFFu);
    }
}

TEST(MediaPlaces, SoundsComeFromTheFirstPlaceThatHoldsThem)
{
    Installation installation;
    installation.write(Data, "#_hen-catch.wav", "RIFF-data");
    installation.write(ProgramFolder, "#_hen-catch.wav", "RIFF-program");
    installation.write(User, "#_Hen-Catch.wav", "RIFF-user");
    installation.write(Data, "#_game-over.wav", "RIFF");
    installation.write(ProgramFolder, "#_game-over.wav", "RIFF");
    GameDriver game(installation.options());
    ASSERT_NE(game.state().CatchSoundData, nullptr);
    EXPECT_EQ(std::string(game.state().CatchSoundData->begin(), game.state().CatchSoundData->end()), "RIFF-user");

    game.runFor(3000);
    game.click(*game.form().StartExitButton);
    game.keyDown(vk::Escape);
    game.runFor(100);
    const std::string gameOver = "sound file " + (installation.folder(ProgramFolder) / "#_game-over.wav").string();
    EXPECT_EQ(game.log("sound file "), std::vector<std::string>{gameOver});
}

TEST(MediaPlaces, WithoutAUserFolderTheOtherPlacesStillServe)
{
    Installation installation;
    installation.write(Data, "#_background1.bmp", solidBitmap(Colour[Data]));
    GameOptions options = installation.options();
    options.launch.userFolder.clear();
    GameDriver game(options);
    game.runFor(10);
    EXPECT_EQ(game.pixel(600, 600), Colour[Data]);
}
