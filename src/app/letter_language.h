// SPDX-License-Identifier: GPL-3.0-or-later
// The languages the letters are spoken in: which we have, which one the player speaks, and where
// a letter's sound is looked for.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.h"
#include "media/media_places.h"

// The codes of the languages with a default letter set, each a folder letters/<code>/ of the data
// folder: "cs", "da", "de", "en-gb", "en-us", ...
const std::vector<std::string>& letterLanguages();

// Our code for a language named as a code or a locale ("de", "de_AT", "en-GB", "pt_BR.UTF-8",
// "nn_NO@nynorsk"), or nothing when we have no letters in that language. A region is counted where
// the letters differ: English says "zee" in the United States and the Philippines (and without a
// region) and "zed" elsewhere; Portuguese is Brazilian in Brazil and European elsewhere. Norwegian
// (nb, nn, no) has one set.
std::optional<std::string> letterLanguageCode(std::string_view name);

// The player's language: the first language we have of LANGUAGE (a list separated by colons, in
// order), LC_ALL, LC_MESSAGES and LANG. As for the desktop's own programs, LANGUAGE counts only
// when the messages locale (the first set of LC_ALL, LC_MESSAGES and LANG) is not C or POSIX.
// Without a language we have: American English.
std::string letterLanguageFromLocale(const Environment& environment);

// The names a letter's sound is looked for under, in order, in one of the media places: the
// family's own "A.wav" in the user's and the program's folder, whatever the language; in the data
// folder the language's own set, then the other set of the same language, then American English.
// `letter` is the character of the typed key; files are matched without regard to case.
std::vector<std::string> letterSoundNames(const media::MediaPlace& place, const std::string& language, char letter);
