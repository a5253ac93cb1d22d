// SPDX-License-Identifier: GPL-3.0-or-later
// With letter sounds on (F4), a typed letter plays the family's own sound of that letter, else
// the default sound in the player's language.
#include <gtest/gtest.h>

#include <map>

#include "app/command_line.h"
#include "support/game_driver.h"
#include "support/installation.h"

namespace {

using Variables = std::map<std::string, std::string>;

// The options of a game started with `arguments` in an environment of `variables`.
LaunchOptions launchedWith(const std::vector<std::string>& arguments, const Variables& variables)
{
    return parseCommandLine(arguments, [&variables](const char* name) -> const char* {
               const auto found = variables.find(name);
               return found == variables.end() ? nullptr : found->second.c_str();
           }).options;
}

} // namespace

TEST(LetterSounds, TheTypedLetterSpeaksInThePlayersLanguage)
{
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        Variables variables;
        std::vector<std::pair<Place, std::string>> files;  // beside the default sets
        Place playedFrom;
        std::string played;
    } cases[] = {
        {"German locale", {}, {{"LANG", "de_DE.UTF-8"}}, {}, Data, "letters/de/E.wav"},
        {"British English", {}, {{"LANG", "en_GB.UTF-8"}}, {}, Data, "letters/en-gb/E.wav"},
        {"LANGUAGE first", {}, {{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "fr:de"}}, {}, Data, "letters/fr/E.wav"},
        {"the C locale", {}, {{"LC_ALL", "C"}, {"LANGUAGE", "de"}}, {}, Data, "letters/en-us/E.wav"},
        {"the option wins", {"--language=fr"}, {{"LANG", "de_DE.UTF-8"}, {"HENNIX_LANGUAGE", "en-gb"}}, {}, Data, "letters/fr/E.wav"},
        {"the variable", {}, {{"LANG", "de_DE.UTF-8"}, {"HENNIX_LANGUAGE", "pt_PT"}}, {}, Data, "letters/pt-pt/E.wav"},
        // A set without that letter: the other set of the language, then English.
        {"Brazil without its own", {}, {{"LANG", "pt_BR.UTF-8"}}, {}, Data, "letters/pt-pt/E.wav"},
        {"Swedish without its own", {}, {{"LANG", "sv_SE.UTF-8"}}, {}, Data, "letters/en-us/E.wav"},
        // The family's own recording wins in every language.
        {"the user's own", {}, {{"LANG", "de_DE.UTF-8"}}, {{User, "e.wav"}}, User, "e.wav"},
        {"beside the program", {}, {{"LANG", "fr_FR.UTF-8"}}, {{ProgramFolder, "E.WAV"}}, ProgramFolder, "E.WAV"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Installation installation;
        for (const char* code : {"de", "en-gb", "en-us", "fr", "pt-pt"})
            installation.write(Data, std::string("letters/") + code + "/E.wav", "RIFF");
        installation.write(Data, "letters/sv/A.wav", "RIFF");
        for (const auto& [place, name] : c.files)
            installation.write(place, name, "RIFF");
        GameOptions options = installation.options();
        const std::string userFolder = options.launch.userFolder;
        options.launch = launchedWith(c.arguments, c.variables);
        options.launch.userFolder = userFolder;

        GameDriver game(options);
        game.runFor(3000);
        game.click(*game.form().StartExitButton);
        game.keyDown(vk::F4);
        game.keyDown(vk::letter('E'));
        game.runFor(10);
        EXPECT_FALSE(game.form().Image5->visible());
        const std::string played = (installation.folder(c.playedFrom) / c.played).string();
        EXPECT_EQ(game.log("sound file "), std::vector<std::string>{"sound file " + played});
    }
}

TEST(LetterSounds, WithoutAnySoundOfTheLetterNothingPlays)
{
    Installation installation;
    installation.write(Data, "letters/en-us/A.wav", "RIFF");
    GameOptions options = installation.options();
    options.launch.language = "de";
    GameDriver game(options);
    game.runFor(3000);
    game.click(*game.form().StartExitButton);
    game.keyDown(vk::F4);
    game.keyDown(vk::letter('E'));
    game.runFor(10);
    EXPECT_FALSE(game.form().Image5->visible());
    EXPECT_TRUE(game.log("sound file ").empty());
}

// The keypad's digits and operators stand for letters (1 to 9 for A to I; *, +, -, . and / for J,
// K, M, N and O) and arrive with the codes of small letters: their sound is found whatever the
// letter case of its file on disk.
TEST(LetterSounds, KeypadKeysFindTheirLettersSoundWhateverItsCaseOnDisk)
{
    Installation installation;
    installation.write(Data, "letters/en-us/A.wav", "RIFF");
    installation.write(Data, "letters/en-us/b.wav", "RIFF");
    installation.write(User, "J.WAV", "RIFF");
    installation.write(ProgramFolder, "m.Wav", "RIFF");
    GameOptions options = installation.options();
    options.launch.language = "en-us";
    GameDriver game(options);
    game.runFor(3000);
    game.click(*game.form().StartExitButton);
    game.keyDown(vk::F4);
    game.runFor(10);

    struct Row {
        const char* key;
        uint16_t code;
        bool nextSet;  // IJKLMNOP instead of ACBDEFGH
        Picture* hen;
        std::string played;
    };
    const Row rows[] = {
        {"keypad 1", uint16_t(vk::Numpad0 + 1), false, game.form().Image1, (installation.folder(Data) / "letters/en-us/A.wav").string()},
        {"keypad 2", uint16_t(vk::Numpad0 + 2), false, game.form().Image3, (installation.folder(Data) / "letters/en-us/b.wav").string()},
        {"keypad *", 0x6A, true, game.form().Image2, (installation.folder(User) / "J.WAV").string()},
        {"keypad -", 0x6D, true, game.form().Image5, (installation.folder(ProgramFolder) / "m.Wav").string()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.key);
        if (row.nextSet && game.form().Label1->caption() != "I")
            game.form().showLetters->execute();
        const size_t before = game.log("sound file ").size();
        game.keyDown(row.code);
        game.runFor(10);
        EXPECT_FALSE(row.hen->visible());
        const auto played = game.log("sound file ");
        ASSERT_EQ(played.size(), before + 1);
        EXPECT_EQ(played.back(), "sound file " + row.played);
    }
}
