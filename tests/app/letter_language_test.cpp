// SPDX-License-Identifier: GPL-3.0-or-later
// The letters' language: named by a code or a locale, taken from the player's environment, and the
// names a letter's sound is looked for under.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/letter_language.h"

namespace {

using Variables = std::map<std::string, std::string>;

Environment environmentOf(const Variables& variables)
{
    return [&variables](const char* name) -> const char* {
        const auto found = variables.find(name);
        return found == variables.end() ? nullptr : found->second.c_str();
    };
}

std::string describe(const Variables& variables)
{
    std::string text;
    for (const auto& [name, value] : variables)
        text += name + "=" + value + " ";
    return text;
}

} // namespace

TEST(LetterLanguage, CodesAndLocalesNameOurLanguages)
{
    struct Case {
        const char* name;
        std::optional<std::string> code;
    } cases[] = {
        {"de", "de"},
        {"de_DE", "de"},
        {"de_AT.UTF-8", "de"},
        {"de_DE.UTF-8@euro", "de"},
        {"DE", "de"},
        {"fr_CA", "fr"},
        {"es-419", "es"},
        {"en", "en-us"},
        {"en_US.UTF-8", "en-us"},
        {"en-us", "en-us"},
        {"en_PH", "en-us"},
        {"en_GB.UTF-8", "en-gb"},
        {"en-GB", "en-gb"},
        {"en_AU", "en-gb"},
        {"en_IE@euro", "en-gb"},
        {"en_CA", "en-gb"},
        {"pt_BR", "pt-br"},
        {"pt-br", "pt-br"},
        {"pt_PT", "pt-pt"},
        {"pt", "pt-pt"},
        {"pt-pt", "pt-pt"},
        {"nb_NO.UTF-8", "nb"},
        {"nn_NO", "nb"},
        {"no", "nb"},
        {"no_NO", "nb"},
        {"tr_TR.UTF-8", "tr"},
        {"ja_JP.UTF-8", std::nullopt},
        {"C", std::nullopt},
        {"POSIX", std::nullopt},
        {"C.UTF-8", std::nullopt},
        {"", std::nullopt},
        {"de_", std::nullopt},
        {"_DE", std::nullopt},
        {"../de", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(letterLanguageCode(c.name), c.code);
    }
    for (const std::string& code : letterLanguages())
        EXPECT_EQ(letterLanguageCode(code), code);
}

TEST(LetterLanguage, ThePlayersLanguageComesFromTheLocale)
{
    struct Case {
        Variables variables;
        std::string code;
    } cases[] = {
        {{}, "en-us"},
        {{{"LANG", "de_DE.UTF-8"}}, "de"},
        {{{"LANG", "en_GB.UTF-8"}}, "en-gb"},
        {{{"LANG", "pt_BR.UTF-8"}}, "pt-br"},
        {{{"LANG", "nn_NO.UTF-8"}}, "nb"},
        // LC_MESSAGES before LANG, LC_ALL before both.
        {{{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "fr_FR.UTF-8"}}, "fr"},
        {{{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "fr_FR.UTF-8"}, {"LC_ALL", "it_IT.UTF-8"}}, "it"},
        // LANGUAGE first, its list in order, passing over languages we have no letters in.
        {{{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "sv"}}, "sv"},
        {{{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "ja:eo:pl:fr"}}, "pl"},
        {{{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "ja::"}}, "de"},
        {{{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "en_GB:en"}}, "en-gb"},
        // A locale we have no letters in gives way to the next one.
        {{{"LANG", "de_DE.UTF-8"}, {"LC_ALL", "ja_JP.UTF-8"}}, "de"},
        {{{"LANG", "ja_JP.UTF-8"}}, "en-us"},
        // In the C locale the desktop's programs pass LANGUAGE over, and so do we.
        {{{"LANG", "C"}, {"LANGUAGE", "de"}}, "en-us"},
        {{{"LANGUAGE", "de"}}, "en-us"},
        {{{"LANG", "de_DE.UTF-8"}, {"LC_ALL", "C.UTF-8"}, {"LANGUAGE", "fr"}}, "de"},
        {{{"LANG", "POSIX"}}, "en-us"},
        // Empty variables count as unset.
        {{{"LANG", "es_ES.UTF-8"}, {"LC_ALL", ""}, {"LANGUAGE", ""}}, "es"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(describe(c.variables));
        EXPECT_EQ(letterLanguageFromLocale(environmentOf(c.variables)), c.code);
    }
}

TEST(LetterLanguage, ALettersSoundIsTheFamilysOwnThenTheLanguagesThenEnglish)
{
    using media::MediaPlace;
    const MediaPlace user{MediaPlace::Kind::User, "/home/x/.local/share/hennix"};
    const MediaPlace data{MediaPlace::Kind::Data, "/usr/share/games/hennix"};
    struct Case {
        MediaPlace place;
        std::string language;
        char letter;
        std::vector<std::string> names;
    } cases[] = {
        {user, "de", 'A', {"A.wav"}},
        {data, "de", 'A', {"letters/de/A.wav", "letters/en-us/A.wav"}},
        {data, "en-gb", 'Z', {"letters/en-gb/Z.wav", "letters/en-us/Z.wav"}},
        {data, "en-us", 'Z', {"letters/en-us/Z.wav", "letters/en-gb/Z.wav"}},
        {data, "pt-br", 'K', {"letters/pt-br/K.wav", "letters/pt-pt/K.wav", "letters/en-us/K.wav"}},
        // The keypad's digits arrive as the lower-case letters a to i; files match in any case.
        {data, "fr", 'a', {"letters/fr/a.wav", "letters/en-us/a.wav"}},
        {data, "", 'B', {"letters/en-us/B.wav"}},
        {data, "xx", 'B', {"letters/en-us/B.wav"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language + " " + c.letter);
        EXPECT_EQ(letterSoundNames(c.place, c.language, c.letter), c.names);
    }
}
