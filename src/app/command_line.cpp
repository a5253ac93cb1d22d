// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/command_line.h"

#include <charconv>
#include <optional>

#include "app/letter_language.h"
#include "media/media_places.h"

namespace {

constexpr double kMinScale = 1;
constexpr double kMaxScale = 8;

const char* const kUsage =
    "Usage: hennix [OPTION]...\n"
    "A full-screen game for young children: catch the hens with the pointer,\n"
    "or by typing the letter under them.\n"
    "\n"
    "  --scale=S          draw the game S times as large, from 1 to 8\n"
    "                     (such as 1, 1.25 or 2; default: the desktop's scale)\n"
    "  --backend=NAME     show the game through x11 or wayland\n"
    "                     (default: the desktop's own)\n"
    "  --language=CODE    speak the letters in this language: cs, da, de, en-gb,\n"
    "                     en-us, es, fi, fr, it, nb, nl, pl, pt-br, pt-pt, sv or tr\n"
    "                     (default: the desktop's language, from LANGUAGE, LC_ALL,\n"
    "                     LC_MESSAGES or LANG; American English if none of these)\n"
    "  -h, --help         show this help and exit\n"
    "  --version          show the version and exit\n"
    "\n"
    "Environment:\n"
    "  HENNIX_SCALE, HENNIX_BACKEND, HENNIX_LANGUAGE\n"
    "                     the same as the options above; an option wins\n"
    "  XDG_DATA_HOME      the family's own pictures and sounds are looked for first\n"
    "                     in $XDG_DATA_HOME/hennix, by default ~/.local/share/hennix\n"
    "\n"
    "In the game, Esc, Return or Space starts a round and F1 shows the help.\n";

std::optional<double> parseScale(const std::string& text)
{
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value, std::chars_format::fixed);
    if (error != std::errc() || stop != end || !(value >= kMinScale && value <= kMaxScale))
        return std::nullopt;
    return value;
}

std::optional<platform::VideoBackend> parseBackend(const std::string& text)
{
    std::string lower;
    for (char c : text)
        lower += (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
    if (lower == "x11")
        return platform::VideoBackend::X11;
    if (lower == "wayland")
        return platform::VideoBackend::Wayland;
    return std::nullopt;
}

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A language we have letters in, named by a code of the usual shape: two or three letters, then
// optionally "-" or "_" and a region or script of two to eight letters or digits ("de", "en-gb",
// "pt_BR", "es-419"). Gives our own code for it.
std::optional<std::string> parseLanguage(const std::string& text)
{
    size_t i = 0;
    while (i < text.size() && isLetter(text[i]))
        ++i;
    if (i < 2 || i > 3)
        return std::nullopt;
    if (i == text.size())
        return letterLanguageCode(text);
    if (text[i] != '-' && text[i] != '_')
        return std::nullopt;
    const size_t rest = text.size() - i - 1;
    if (rest < 2 || rest > 8)
        return std::nullopt;
    for (size_t k = i + 1; k < text.size(); ++k)
        if (!isLetter(text[k]) && !isDigit(text[k]))
            return std::nullopt;
    return letterLanguageCode(text);
}

std::string knownLanguages()
{
    std::string list;
    for (const std::string& code : letterLanguages())
        list += (list.empty() ? "" : ", ") + code;
    return list;
}

// One option with a value: its name on the command line, its environment variable, what a good
// value looks like, and where the parsed value goes.
struct ValueOption {
    const char* name;
    const char* variable;
    std::string expected;
    std::function<bool(const std::string&, LaunchOptions&)> store;
};

// Stores the value that `parse` makes of a text with `set`; false when it makes none.
template <typename Parse, typename Set>
std::function<bool(const std::string&, LaunchOptions&)> storing(Parse parse, Set set)
{
    return [parse, set](const std::string& text, LaunchOptions& options) {
        const auto value = parse(text);
        if (value)
            set(options, *value);
        return value.has_value();
    };
}

const std::vector<ValueOption>& valueOptions()
{
    static const std::vector<ValueOption> options = {
        {"--scale", "HENNIX_SCALE", "a number from 1 to 8, such as 1.25",
         storing(parseScale, [](LaunchOptions& o, double scale) { o.display.scale = scale; })},
        {"--backend", "HENNIX_BACKEND", "x11 or wayland",
         storing(parseBackend, [](LaunchOptions& o, platform::VideoBackend backend) { o.display.backend = backend; })},
        {"--language", "HENNIX_LANGUAGE", "one of " + knownLanguages() + " (or a locale such as pt_BR)",
         storing(parseLanguage, [](LaunchOptions& o, const std::string& language) { o.language = language; })},
    };
    return options;
}

CommandLine fail(const std::string& line)
{
    CommandLine result;
    result.action = CommandLine::Action::Fail;
    result.message = "hennix: " + line + " (try hennix --help)";
    return result;
}

} // namespace

CommandLine parseCommandLine(const std::vector<std::string>& arguments, const Environment& environment)
{
    CommandLine result;
    LaunchOptions& options = result.options;
    options.userFolder = media::userMediaFolder(environment("XDG_DATA_HOME"), environment("HOME"));

    // The environment first, so that the options given after it win.
    for (const ValueOption& option : valueOptions()) {
        const char* value = environment(option.variable);
        if (value == nullptr || *value == '\0')
            continue;
        if (!option.store(value, options))
            result.message += std::string("hennix: ignoring ") + option.variable + "=" + value + ": expected " + option.expected + "\n";
    }

    bool optionsEnded = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (optionsEnded || argument.size() < 2 || argument[0] != '-')
            return fail("unexpected argument '" + argument + "'");
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        if (argument == "--help" || argument == "-h") {
            CommandLine help;
            help.action = CommandLine::Action::Help;
            help.message = kUsage;
            return help;
        }
        if (argument == "--version") {
            CommandLine version;
            version.action = CommandLine::Action::Version;
            version.message = "hennix " HENNIX_VERSION "\n";
            return version;
        }
        const size_t equals = argument.find('=');
        const std::string name = argument.substr(0, equals);
        const ValueOption* known = nullptr;
        for (const ValueOption& option : valueOptions())
            if (name == option.name)
                known = &option;
        if (known == nullptr)
            return fail("unknown option '" + name + "'");
        std::string value;
        if (equals != std::string::npos)
            value = argument.substr(equals + 1);
        else if (i + 1 < arguments.size())
            value = arguments[++i];
        else
            return fail(name + " needs a value: " + known->expected);
        if (!known->store(value, options))
            return fail("bad value '" + value + "' for " + name + ": expected " + known->expected);
    }
    // Without an override, the letters are spoken in the player's language.
    if (options.language.empty())
        options.language = letterLanguageFromLocale(environment);
    return result;
}
