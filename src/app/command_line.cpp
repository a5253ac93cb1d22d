// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/command_line.h"

#include <charconv>
#include <optional>

#include "app/letter_language.h"
#include "base/ascii.h"
#include "base/translation.h"
#include "media/media_places.h"

namespace {

constexpr double kMinScale = 1;
constexpr double kMaxScale = 8;

// The output of hennix --help.
const char* const kUsage =
    // TRANSLATORS: the output of hennix --help. Keep the option names, the values (x11, wayland,
    // the language codes) and the variables' names as they are, and the lines within 80 columns.
    N_("Usage: hennix [OPTION]...\n"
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
    "In the game, Esc, Return or Space starts a round and F1 shows the help.\n");

// The end of hennix --help: the option for families.
const char* const kLockOutUsage =
    // TRANSLATORS: the end of hennix --help. Keep the option and the variable as they are, and the
    // lines within 80 columns.
    N_("\n"
    "For families:\n"
    "  --lock-out         the game-over box closes only when a grown-up types the\n"
    "                     five letters it shows; no key or click a child mashes\n"
    "                     closes it (HENNIX_LOCK_OUT=1 does the same)\n");

std::optional<double> parseScale(const std::string& text)
{
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value, std::chars_format::fixed);
    if (error != std::errc() || stop != end || !(value >= kMinScale && value <= kMaxScale))
        return std::nullopt;
    return value;
}

std::optional<bool> parseSwitch(const std::string& text)
{
    std::string lower;
    for (char c : text)
        lower += (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
    for (const char* on : {"1", "yes", "on", "true"})
        if (lower == on)
            return true;
    for (const char* off : {"0", "no", "off", "false"})
        if (lower == off)
            return false;
    return std::nullopt;
}

std::optional<platform::VideoBackend> parseBackend(const std::string& text)
{
    const std::string lower = ascii::lowerCased(text);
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

// Made afresh for each command line: their texts are in the language chosen for it.
std::vector<ValueOption> valueOptions()
{
    return {
        {"--scale", "HENNIX_SCALE", _("a number from 1 to 8, such as 1.25"),
         storing(parseScale, [](LaunchOptions& o, double scale) { o.display.scale = scale; })},
        // TRANSLATORS: x11 and wayland are values to type; keep them as they are.
        {"--backend", "HENNIX_BACKEND", _("x11 or wayland"),
         storing(parseBackend, [](LaunchOptions& o, platform::VideoBackend backend) { o.display.backend = backend; })},
        // TRANSLATORS: %s is the list of language codes: cs, da, de, en-gb, ...
        {"--language", "HENNIX_LANGUAGE", formatText(_("one of %s (or a locale such as pt_BR)"), {knownLanguages()}),
         storing(parseLanguage, [](LaunchOptions& o, const std::string& language) { o.language = language; })},
        // The switch is an option without a value; its variable takes one.
        {"--lock-out", "HENNIX_LOCK_OUT", _("1 or 0"), storing(parseSwitch, [](LaunchOptions& o, bool on) { o.lockOut = on; })},
    };
}

CommandLine fail(const std::string& line)
{
    CommandLine result;
    result.action = CommandLine::Action::Fail;
    // TRANSLATORS: %s is what was wrong, one of the messages below; keep "hennix --help".
    result.message = "hennix: " + formatText(_("%s (try hennix --help)"), {line});
    return result;
}

} // namespace

std::string chosenLanguage(const std::vector<std::string>& arguments, const Environment& environment)
{
    // The last good --language, read as the options are read below: a value option without "="
    // takes the next argument.
    std::optional<std::string> fromOption;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--" || argument.size() < 2 || argument[0] != '-')
            break;
        const size_t equals = argument.find('=');
        const std::string name = argument.substr(0, equals);
        const bool takesValue = name == "--scale" || name == "--backend" || name == "--language";
        std::string value;
        if (takesValue && equals != std::string::npos)
            value = argument.substr(equals + 1);
        else if (takesValue && i + 1 < arguments.size())
            value = arguments[++i];
        if (name == "--language")
            if (auto language = parseLanguage(value))
                fromOption = language;
    }
    if (fromOption)
        return *fromOption;
    if (const char* value = environment("HENNIX_LANGUAGE"); value != nullptr)
        if (auto language = parseLanguage(value))
            return *language;
    return letterLanguageFromLocale(environment);
}

CommandLine parseCommandLine(const std::vector<std::string>& arguments, const Environment& environment, const std::function<void(const std::string&)>& useLanguage)
{
    CommandLine result;
    LaunchOptions& options = result.options;
    // The language first: it speaks the letters and it writes every message below.
    options.language = chosenLanguage(arguments, environment);
    if (useLanguage)
        useLanguage(options.language);
    const std::vector<ValueOption> optionTable = valueOptions();
    options.userFolder = media::userMediaFolder(environment("XDG_DATA_HOME"), environment("HOME"));

    // The environment first, so that the options given after it win.
    for (const ValueOption& option : optionTable) {
        const char* value = environment(option.variable);
        if (value == nullptr || *value == '\0')
            continue;
        if (!option.store(value, options))
            // TRANSLATORS: %1$s is a variable's name, %2$s its value, %3$s what a good value looks like.
            result.message += "hennix: " + formatText(_("ignoring %1$s=%2$s: expected %3$s"), {option.variable, value, option.expected}) + "\n";
    }

    bool optionsEnded = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (optionsEnded || argument.size() < 2 || argument[0] != '-')
            return fail(formatText(_("unexpected argument '%s'"), {argument}));
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        if (argument == "--help" || argument == "-h") {
            CommandLine help;
            help.action = CommandLine::Action::Help;
            help.message = std::string(_(kUsage)) + _(kLockOutUsage);
            return help;
        }
        if (argument == "--version") {
            CommandLine version;
            version.action = CommandLine::Action::Version;
            version.message = "hennix " HENNIX_VERSION "\n";
            return version;
        }
        if (argument == "--lock-out") {
            options.lockOut = true;
            continue;
        }
        const size_t equals = argument.find('=');
        const std::string name = argument.substr(0, equals);
        const ValueOption* known = nullptr;
        for (const ValueOption& option : optionTable)
            if (name == option.name)
                known = &option;
        if (known == nullptr)
            return fail(formatText(_("unknown option '%s'"), {name}));
        std::string value;
        if (equals != std::string::npos)
            value = argument.substr(equals + 1);
        else if (i + 1 < arguments.size())
            value = arguments[++i];
        else
            // TRANSLATORS: %1$s is an option such as --scale, %2$s what a good value looks like.
            return fail(formatText(_("%1$s needs a value: %2$s"), {name, known->expected}));
        if (!known->store(value, options))
            // TRANSLATORS: %1$s is the value given, %2$s the option, %3$s what a good value looks like.
            return fail(formatText(_("bad value '%1$s' for %2$s: expected %3$s"), {value, name, known->expected}));
    }
    return result;
}
