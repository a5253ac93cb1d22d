// SPDX-License-Identifier: GPL-3.0-or-later
// The command line and the environment variables, parsed without starting anything.
#include <gtest/gtest.h>

#include <map>

#include "app/command_line.h"

namespace {

using Action = CommandLine::Action;
using platform::VideoBackend;
using Variables = std::map<std::string, std::string>;

CommandLine parse(const std::vector<std::string>& arguments, const Variables& variables = {})
{
    return parseCommandLine(arguments, [&variables](const char* name) -> const char* {
        auto found = variables.find(name);
        return found == variables.end() ? nullptr : found->second.c_str();
    });
}

std::string describe(const std::vector<std::string>& arguments, const Variables& variables)
{
    std::string text;
    for (const auto& [name, value] : variables)
        text += name + "=" + value + " ";
    text += "hennix";
    for (const auto& argument : arguments)
        text += " " + argument;
    return text;
}

TEST(CommandLine, GoodArgumentsAndVariablesGiveTheOptions)
{
    struct Case {
        std::vector<std::string> arguments;
        Variables variables;
        double scale;
        VideoBackend backend;
        std::string language;
    } cases[] = {
        {{}, {}, 0, VideoBackend::Automatic, "en-us"},
        {{"--scale=2"}, {}, 2, VideoBackend::Automatic, "en-us"},
        {{"--scale=1.25"}, {}, 1.25, VideoBackend::Automatic, "en-us"},
        {{"--scale", "1"}, {}, 1, VideoBackend::Automatic, "en-us"},
        {{"--scale=8"}, {}, 8, VideoBackend::Automatic, "en-us"},
        {{"--backend=x11"}, {}, 0, VideoBackend::X11, "en-us"},
        {{"--backend=Wayland"}, {}, 0, VideoBackend::Wayland, "en-us"},
        {{"--language=de"}, {}, 0, VideoBackend::Automatic, "de"},
        {{"--language=en-gb"}, {}, 0, VideoBackend::Automatic, "en-gb"},
        {{"--language", "pt_BR"}, {}, 0, VideoBackend::Automatic, "pt-br"},
        {{"--language=es-419"}, {}, 0, VideoBackend::Automatic, "es"},
        {{"--language=NO"}, {}, 0, VideoBackend::Automatic, "nb"},
        // Without an override, the player's language.
        {{}, {{"LANG", "de_DE.UTF-8"}}, 0, VideoBackend::Automatic, "de"},
        {{"--language=en-gb"}, {{"LANG", "de_DE.UTF-8"}}, 0, VideoBackend::Automatic, "en-gb"},
        {{}, {{"HENNIX_SCALE", "1.5"}, {"HENNIX_BACKEND", "wayland"}, {"HENNIX_LANGUAGE", "fr"}}, 1.5, VideoBackend::Wayland, "fr"},
        // The option wins over its variable, whichever comes first.
        {{"--scale=3", "--backend=x11", "--language=nl"},
         {{"HENNIX_SCALE", "1.5"}, {"HENNIX_BACKEND", "wayland"}, {"HENNIX_LANGUAGE", "fr"}},
         3, VideoBackend::X11, "nl"},
        // A later option wins over an earlier one.
        {{"--scale=2", "--scale=4"}, {}, 4, VideoBackend::Automatic, "en-us"},
        // Empty variables count as unset.
        {{}, {{"HENNIX_SCALE", ""}, {"HENNIX_BACKEND", ""}}, 0, VideoBackend::Automatic, "en-us"},
        {{"--"}, {}, 0, VideoBackend::Automatic, "en-us"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(describe(c.arguments, c.variables));
        const CommandLine result = parse(c.arguments, c.variables);
        EXPECT_EQ(result.action, Action::Run);
        EXPECT_EQ(result.message, "");
        EXPECT_EQ(result.options.display.scale, c.scale);
        EXPECT_EQ(result.options.display.backend, c.backend);
        EXPECT_EQ(result.options.language, c.language);
    }
}

TEST(CommandLine, AnUnknownOptionOrBadValueFailsWithOneLineNamingIt)
{
    struct Case {
        std::vector<std::string> arguments;
        std::string named;
    } cases[] = {
        {{"--fullscreen"}, "'--fullscreen'"},
        {{"-x"}, "'-x'"},
        {{"game.bmp"}, "'game.bmp'"},
        {{"-"}, "'-'"},
        {{"--", "--help"}, "'--help'"},
        {{"--scale=0"}, "'0'"},
        {{"--scale=0.75"}, "'0.75'"},
        {{"--scale=8.01"}, "'8.01'"},
        {{"--scale=-2"}, "'-2'"},
        {{"--scale=2x"}, "'2x'"},
        {{"--scale=1,5"}, "'1,5'"},
        {{"--scale=inf"}, "'inf'"},
        {{"--scale=nan"}, "'nan'"},
        {{"--scale=1e0"}, "'1e0'"},
        {{"--scale="}, "''"},
        {{"--scale"}, "--scale needs a value"},
        {{"--backend=directfb"}, "'directfb'"},
        {{"--backend="}, "''"},
        {{"--language=d"}, "'d'"},
        {{"--language=deutsch"}, "'deutsch'"},
        {{"--language=de-"}, "'de-'"},
        {{"--language=de_DE.UTF-8"}, "'de_DE.UTF-8'"},
        {{"--language=../x"}, "'../x'"},
        {{"--language=en-g"}, "'en-g'"},
        {{"--language=ja"}, "expected one of cs, da, de, en-gb, en-us, es, fi, fr, it, nb, nl, pl, pt-br, pt-pt, sv, tr"},
        {{"--scale=2", "--bogus", "--help"}, "'--bogus'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(describe(c.arguments, {}));
        const CommandLine result = parse(c.arguments);
        EXPECT_EQ(result.action, Action::Fail);
        EXPECT_EQ(result.message.find('\n'), std::string::npos);
        EXPECT_EQ(result.message.rfind("hennix: ", 0), 0u);
        EXPECT_NE(result.message.find(c.named), std::string::npos) << result.message;
    }
}

TEST(CommandLine, TheLockOutIsOffUnlessAskedFor)
{
    const std::pair<CommandLine, bool> cases[] = {
        { parse({}), false },
        { parse({ "--lock-out" }), true },
        { parse({ "--lock-out=0" }), false },
        { parse({}, { { "HENNIX_LOCK_OUT", "1" } }), true },
        { parse({}, { { "HENNIX_LOCK_OUT", "Yes" } }), true },
        { parse({}, { { "HENNIX_LOCK_OUT", "off" } }), false },
        { parse({ "--lock-out" }, { { "HENNIX_LOCK_OUT", "0" } }), true },
        { parse({ "--lock-out=no" }, { { "HENNIX_LOCK_OUT", "1" } }), false },
    };
    for (const auto& [result, on] : cases) {
        EXPECT_EQ(result.action, Action::Run);
        EXPECT_EQ(result.message, "");
        EXPECT_EQ(result.options.lockOut, on);
    }
    const CommandLine bad = parse({}, { { "HENNIX_LOCK_OUT", "maybe" } });
    EXPECT_FALSE(bad.options.lockOut);
    EXPECT_EQ(bad.message, "hennix: ignoring HENNIX_LOCK_OUT=maybe: expected 1 or 0\n");
    EXPECT_EQ(parse({ "--lock-out=maybe" }).action, Action::Fail);
}

TEST(CommandLine, HelpAndVersionPrintAndStop)
{
    for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{{"--help"}, {"-h"}, {"--scale=2", "--help"}}) {
        SCOPED_TRACE(describe(arguments, {}));
        const CommandLine help = parse(arguments);
        EXPECT_EQ(help.action, Action::Help);
        for (const char* mention : {"Usage: hennix", "--scale=S", "--backend=NAME", "--language=CODE", "--version", "HENNIX_SCALE",
                                    "HENNIX_BACKEND", "HENNIX_LANGUAGE", "~/.local/share/hennix", "--lock-out", "HENNIX_LOCK_OUT"})
            EXPECT_NE(help.message.find(mention), std::string::npos) << mention;
        EXPECT_EQ(help.message.back(), '\n');
    }
    const CommandLine version = parse({"--version"});
    EXPECT_EQ(version.action, Action::Version);
    EXPECT_EQ(version.message, "hennix " HENNIX_VERSION "\n");
}

TEST(CommandLine, AVariableWithABadValueIsIgnoredWithAWarning)
{
    const CommandLine result = parse({"--backend=x11"}, {{"HENNIX_SCALE", "huge"}, {"HENNIX_BACKEND", "nonsense"}, {"HENNIX_LANGUAGE", "de"}});
    EXPECT_EQ(result.action, Action::Run);
    EXPECT_EQ(result.options.display.scale, 0);
    EXPECT_EQ(result.options.display.backend, VideoBackend::X11);
    EXPECT_EQ(result.options.language, "de");
    EXPECT_EQ(result.message,
              "hennix: ignoring HENNIX_SCALE=huge: expected a number from 1 to 8, such as 1.25\n"
              "hennix: ignoring HENNIX_BACKEND=nonsense: expected x11 or wayland\n");

    // A language without letters gives way to the player's.
    const CommandLine klingon = parse({}, {{"HENNIX_LANGUAGE", "tlh"}, {"LANG", "fr_FR.UTF-8"}});
    EXPECT_EQ(klingon.action, Action::Run);
    EXPECT_EQ(klingon.options.language, "fr");
    EXPECT_EQ(klingon.message.rfind("hennix: ignoring HENNIX_LANGUAGE=tlh: expected one of cs, da,", 0), 0u) << klingon.message;
}

TEST(CommandLine, TheUserFolderFollowsTheBaseDirectoryRules)
{
    struct Case {
        Variables variables;
        std::string folder;
    } cases[] = {
        {{{"XDG_DATA_HOME", "/data/anna"}, {"HOME", "/home/anna"}}, "/data/anna/hennix"},
        {{{"HOME", "/home/anna"}}, "/home/anna/.local/share/hennix"},
        {{{"HOME", "/"}}, "/.local/share/hennix"},
        {{{"XDG_DATA_HOME", ""}, {"HOME", "/home/anna"}}, "/home/anna/.local/share/hennix"},
        // A relative XDG_DATA_HOME is invalid and ignored.
        {{{"XDG_DATA_HOME", "data"}, {"HOME", "/home/anna"}}, "/home/anna/.local/share/hennix"},
        // Without an absolute home there is no user folder.
        {{}, ""},
        {{{"HOME", ""}}, ""},
        {{{"HOME", "anna"}}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(describe({}, c.variables));
        EXPECT_EQ(parse({}, c.variables).options.userFolder, c.folder);
    }
}

} // namespace
