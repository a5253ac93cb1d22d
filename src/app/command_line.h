// SPDX-License-Identifier: GPL-3.0-or-later
// The command line and environment of the game: --help, --version and the user's overrides.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/display_choice.h"

// Everything the user can choose when starting the game.
struct LaunchOptions {
    platform::DisplayChoice display;
    std::string language;    // the letters' language, one of letterLanguages(): the override, else the player's; empty: American English
    std::string userFolder;  // the user's own media folder; empty: none (no home folder)
    // For families: the game-over box closes only when a word shown in it is typed, and Alt+Esc is
    // not Esc.
    bool lockOut = false;
};

struct CommandLine {
    enum class Action { Run, Help, Version, Fail };
    Action action = Action::Run;
    LaunchOptions options;
    // Help, Version: the text to print on standard output. Fail: the one line to print on standard
    // error. Run: warnings about environment variables that were ignored, one per line, or empty.
    std::string message;
};

// Reads an environment variable: its value, or nullptr when it is not set.
using Environment = std::function<const char*(const char*)>;

// The language the player chose: the last good --language, else HENNIX_LANGUAGE, else the
// locale's (letterLanguageFromLocale). It speaks the letters and writes the texts.
std::string chosenLanguage(const std::vector<std::string>& arguments, const Environment& environment);

// Parses the arguments after the program's name. An option wins over its environment variable;
// an empty variable counts as unset, and a variable with a bad value is ignored with a warning.
// The language comes first, wherever --language stands: `useLanguage`, when given, is called with
// it before any message is written, so that the messages can be in that language. Reads nothing
// but its arguments and `environment`.
CommandLine parseCommandLine(const std::vector<std::string>& arguments, const Environment& environment,
    const std::function<void(const std::string&)>& useLanguage = {});

// Exit codes of a run that ends before the game starts.
inline constexpr int kExitUsage = 2;
