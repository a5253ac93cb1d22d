// SPDX-License-Identifier: GPL-3.0-or-later
// Every catalogue of po/: complete, its placeholders kept, and its texts drawn whole by the game,
// in the game's own fonts and boxes at scale 1 and 2. Played on the headless backend.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "app/command_line.h"
#include "app/translation.h"
#include "support/game_driver.h"
#include "support/media_folder.h"
#include "toolkit/dialog_layout.h"
#include "toolkit/message_box.h"
#include "toolkit/text.h"
#include "toolkit/tooltip.h"

namespace {

using toolkit::Font;

// The languages of po/LINGUAS, as catalogue names ("pt_BR").
std::vector<std::string> catalogues()
{
    // HENNIX_TEST_PO is a string literal, joined to the file name at compile time. A list that
    // cannot be opened gives no names rather than an error.
    std::ifstream file(HENNIX_TEST_PO "/LINGUAS");
    std::vector<std::string> names;
    std::string line;
    while (std::getline(file, line)) {
        // Only a '#' in the first column makes a comment. The test for an empty line comes first,
        // so line[0] is a real character.
        if (line.empty() || line[0] == '#')
            continue;
        // A line may hold several names, parted by blanks.
        std::istringstream words(line);
        for (std::string word; words >> word;)
            names.push_back(word);
    }
    return names;
}

// The letters' code of a catalogue, which chooses it.
std::string letterCode(const std::string& catalogue)
{
    // Only Portuguese needs a mapping: its two catalogues differ by country, and the code spells
    // the country out in small letters. Another name, such as "de", is its own code.
    if (catalogue == "pt_BR")
        return "pt-br";
    if (catalogue == "pt")
        return "pt-pt";
    return catalogue;
}

// One text of a catalogue. Context and id together identify it; the context stays empty when the
// file gives none, and an empty text means not yet translated.
struct Entry {
    std::string context, id, text;
    bool fuzzy = false;
};

// A .po file's entries, with their strings' escapes undone; the header is left out.
std::vector<Entry> readPo(const std::string& path)
{
    std::ifstream file(path);
    std::vector<Entry> entries;
    Entry entry;
    // The member of entry that the last keyword began. A long string goes on over several quoted
    // lines, and each of them is appended here. The pointer stays good because entry is assigned
    // in place.
    std::string* target = nullptr;
    const auto finish = [&] {
        // The header has an empty msgid, so this test drops it. It also makes finish harmless
        // after several blank lines in a row.
        if (!entry.id.empty())
            entries.push_back(entry);
        // The fuzzy flag must be cleared with the rest, or it would pass on to the next entry.
        entry = {};
        target = nullptr;
    };
    const auto unquote = [](const std::string& quoted) {
        std::string text;
        // Starts after the opening quote and stops before the closing one.
        for (size_t i = 1; i + 1 < quoted.size(); ++i) {
            if (quoted[i] != '\\') {
                text += quoted[i];
                continue;
            }
            // Steps onto the character after the backslash. An escape other than n, t or r stands
            // for that character itself, which covers the quote and the backslash.
            const char c = quoted[++i];
            text += c == 'n' ? '\n' : c == 't' ? '\t' : c == 'r' ? '\r' : c;
        }
        return text;
    };
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty()) {
            finish();
        } else if (line.starts_with("#,")) {
            // An entry can have more than one flag line, so a flag once seen is kept. This test
            // and the next must come before the one for a plain '#', which would swallow both.
            entry.fuzzy = entry.fuzzy || line.find("fuzzy") != std::string::npos;
        } else if (line.starts_with("#~")) {
            // Obsolete entries are kept in the file as comments; they are no longer texts of the
            // game.
            continue;
        } else if (line[0] == '#') {
            continue;
        } else if (line.starts_with("msgctxt ")) {
            // The number passed to substr is the keyword's length with its blank, so that the rest
            // begins at the opening quote: 8 here, 6 for the id, 7 for the text.
            target = &entry.context;
            *target = unquote(line.substr(8));
        } else if (line.starts_with("msgid ")) {
            target = &entry.id;
            *target = unquote(line.substr(6));
        } else if (line.starts_with("msgstr ")) {
            target = &entry.text;
            *target = unquote(line.substr(7));
        } else if (line[0] == '"' && target != nullptr) {
            *target += unquote(line);
        }
    }
    // The last entry need not have a blank line after it.
    finish();
    return entries;
}

// The placeholders of a text, in order of their numbers: %s counts up from 1; %% is none.
std::multiset<std::string> placeholders(const std::string& text)
{
    // A multiset forgets the order but keeps repeats: a translation may swap its placeholders, but
    // not drop or double one. "%s %s" and "%2$s %1$s" both give "1$" and "2$".
    std::multiset<std::string> found;
    int next = 1;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%')
            continue;
        // Runs past the digits. For "%12$s" at i = 0, end stops at 3 on the '$', the name stored
        // is "12$", and i moves to the 's', from which the loop steps on.
        size_t end = i + 1;
        while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end])))
            ++end;
        // At least one digit is required, and the length is checked before the two characters
        // after the digits are read.
        const bool numbered = end > i + 1 && end + 1 < text.size() && text[end] == '$' && text[end + 1] == 's';
        if (numbered) {
            found.insert(text.substr(i + 1, end - i));
            i = end + 1;
        } else if (i + 1 < text.size() && text[i + 1] == 's') {
            found.insert(std::to_string(next++) + "$");
            i += 1;
        } else if (i + 1 < text.size() && text[i + 1] == '%') {
            // Skips the second '%', so that "%%s" is not taken for a placeholder.
            i += 1;
        }
    }
    return found;
}

size_t characterCount(const std::string& text)
{
    // Counts UTF-8 characters, not bytes: bytes of the form 10xxxxxx continue a character and are
    // left out. "é" is two bytes and counts as one.
    return size_t(std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

size_t leadingBlanks(const std::string& text)
{
    // A text of nothing but blanks counts them all.
    return text.find_first_not_of(' ') == std::string::npos ? text.size() : text.find_first_not_of(' ');
}
size_t trailingBlanks(const std::string& text)
{
    // For "x sec " the length is 6 and the last non-blank is at 4, so 6 - 1 - 4 = 1. When no
    // non-blank is found, min brings the position down to the last index and the result is 0, for
    // an empty text too.
    return text.size() - 1 - std::min(text.size() - 1, text.find_last_not_of(' '));
}

TEST(Translations, EveryCatalogueHasEveryTextWithItsPlaceholdersAndShape)
{
    const std::vector<Entry> templateEntries = readPo(HENNIX_TEST_PO "/hennix.pot");
    // A template that could not be read would give no entries, and the loops below would then pass
    // without checking anything.
    ASSERT_GT(templateEntries.size(), 40u);
    const std::vector<std::string> languages = catalogues();
    for (const std::string& language : languages) {
        SCOPED_TRACE(language);
        // The key holds the context too, since the same English text can need different
        // translations in different places.
        std::map<std::pair<std::string, std::string>, Entry> byId;
        for (const Entry& entry : readPo(HENNIX_TEST_PO "/" + language + ".po"))
            byId[{ entry.context, entry.id }] = entry;
        for (const Entry& wanted : templateEntries) {
            SCOPED_TRACE(wanted.id);
            const auto found = byId.find({ wanted.context, wanted.id });
            // Must be an ASSERT: the line after it dereferences the iterator. It ends the whole
            // test at the first missing text, while the EXPECTs below go on to the next check.
            ASSERT_NE(found, byId.end()) << "missing: run scripts/update-po";
            const Entry& entry = found->second;
            EXPECT_FALSE(entry.fuzzy);
            ASSERT_FALSE(entry.text.empty()) << "not translated";
            EXPECT_EQ(placeholders(entry.text), placeholders(wanted.id));
            // The blanks that set a text apart from its neighbours, the line breaks and the
            // keywords' closing semicolon stay.
            EXPECT_EQ(leadingBlanks(entry.text), leadingBlanks(wanted.id));
            EXPECT_EQ(trailingBlanks(entry.text), trailingBlanks(wanted.id));
            EXPECT_EQ(entry.text.ends_with('\n'), wanted.id.ends_with('\n'));
            // Only whether there is a line break is compared, not how many: a longer translation
            // may need more lines.
            EXPECT_EQ(entry.text.find('\n') == std::string::npos, wanted.id.find('\n') == std::string::npos);
            EXPECT_EQ(entry.text.ends_with(';'), wanted.id.ends_with(';'));
            if (wanted.id.find("#_Background?.bmp") != std::string::npos) {
                EXPECT_NE(entry.text.find("#_Background?.bmp"), std::string::npos) << "file names stay";
            }
            if (wanted.id.starts_with("Usage:")) {
                // Measured in characters, since letters with accents take more bytes than columns.
                std::istringstream lines(entry.text);
                for (std::string line; std::getline(lines, line);)
                    EXPECT_LE(characterCount(line), 80u) << "a terminal's width: " << line;
            }
            if (wanted.id.starts_with("Usage:")) {
                // These are typed by the user exactly as written, so they must not be translated.
                for (const char* keep :
                    { "--scale=S", "--backend=NAME", "--language=CODE", "--help", "--version", "HENNIX_LANGUAGE", "XDG_DATA_HOME" })
                    EXPECT_NE(entry.text.find(keep), std::string::npos) << keep;
            }
        }
    }
}

// The chosen language is shared by the whole process. Putting English back in the destructor keeps
// it from reaching later tests, even when an ASSERT leaves a test early.
class TranslatedGame : public ::testing::Test {
protected:
    ~TranslatedGame() override { useMessageLanguage("en-us", HENNIX_TEST_LOCALE); }
};

// Every line of a box inside the box, the descriptions of the help box in one column, every
// character with a glyph of the box's font.
void expectWhole(toolkit::TextRenderer& text, const toolkit::MessageDialog& box, const toolkit::Size& screen)
{
    const toolkit::DialogLayout& layout = box.layout();
    SCOPED_TRACE(box.caption());
    EXPECT_LT(layout.box.width, screen.width) << "a box as wide as the screen is cut";
    EXPECT_LE(layout.captionAt.x + layout.caption.width, layout.titleBar.right());
    EXPECT_TRUE(text.drawsAll(layout.font, box.caption()));
    EXPECT_LE(layout.okLabel.width + 4 * layout.lineWidth, layout.okButton.width) << "the OK button's word fits inside its border";
    EXPECT_TRUE(text.drawsAll(layout.font, C_("button", "OK")));
    // Collects the different left edges of the second column. One value means the descriptions
    // line up; a box without columns leaves the set empty, which passes too.
    std::set<int> columnOne;
    std::string keys; // the key column's texts and where they end, for the message
    for (const auto& run : layout.runs) {
        SCOPED_TRACE(run.text);
        EXPECT_LE(run.x + run.mask.width, layout.textArea.width);
        EXPECT_TRUE(text.drawsAll(layout.font, run.text));
        if (run.column == 1)
            columnOne.insert(run.x);
        else if (run.column == 0)
            keys += "\n  '" + run.text + "' ends at " + std::to_string(run.mask.width) + " of " + std::to_string(2 * layout.tabWidth);
    }
    EXPECT_LE(columnOne.size(), 1u) << "the help box's descriptions stand in one column: keep the keys short" << keys;
}

TEST_F(TranslatedGame, EveryLanguagesTextsFitTheirPlacesAndFontsAtScaleOneAndTwo)
{
    for (const std::string& catalogue : catalogues())
        for (const int scale : { 1, 2 }) {
            SCOPED_TRACE(catalogue + " at scale " + std::to_string(scale));
            // Chosen before the game is built, so that texts set while it starts up are already in
            // this language.
            useMessageLanguage(letterCode(catalogue), HENNIX_TEST_LOCALE);
            // The screen grows with the scale, so the game has the same 1024 by 768 units to lay
            // out in both runs.
            const toolkit::Size screen { 1024 * scale, 768 * scale };
            GameOptions options;
            options.screen = { screen.width, screen.height };
            options.desktopScale = double(scale);
            GameDriver game(options);
            TGameForm& form = game.form();
            toolkit::TextRenderer& text = game.application().text();

            // The button keeps its size: both captions fit inside its border, the longest level too.
            Font buttonFont = form.StartExitButton->font();
            // The font's height is in unscaled units, but the width is measured in real pixels.
            // Both the font and the room are therefore multiplied: a button 100 units wide leaves
            // (100 - 4) * 2 = 192 pixels at scale 2.
            buttonFont.pixelHeight *= scale;
            const int room = (form.StartExitButton->width() - 4) * scale;
            EXPECT_NE(form.StartExitButton->caption(), "") << "the caption is set";
            for (const std::string& caption : { StartCaption(), StopCaption(15) }) {
                SCOPED_TRACE(caption);
                EXPECT_LE(text.textWidth(buttonFont, caption), room);
                EXPECT_TRUE(text.drawsAll(buttonFont, caption));
            }
            EXPECT_NE(StartCaption(), StopCaption(1)) << "the two states read differently";

            // Tooltips and the clock: whole on the screen, every character drawn.
            for (const toolkit::Element* element : std::initializer_list<const toolkit::Element*> {
                     form.StartExitButton, form.HenCountBar, form.ZeitBar, form.Tavro1, form.Tavro2, form.LivesBevel }) {
                SCOPED_TRACE(element->hint());
                EXPECT_LT(toolkit::renderTooltip(text, element->hint(), game.application().scale())->width, screen.width / 2);
                EXPECT_TRUE(text.drawsAll(toolkit::tooltipFont(), element->hint()));
            }

            // Lets the three-second start-up phase end before the first key.
            game.runFor(3000);
            game.keyDown(vk::F1);
            game.runFor(10);
            ASSERT_NE(game.box(), nullptr);
            // The expected words are looked up in the language now in use, so one check serves
            // every catalogue.
            EXPECT_NE(game.box()->text().find(_("Transparent letters")), std::string::npos) << "the help is translated";
            expectWhole(text, *game.box(), screen);
            game.answerBox();
            game.runFor(10);

            game.click(*form.StartExitButton, MouseButton::Right);
            game.runFor(10);
            ASSERT_NE(game.box(), nullptr);
            expectWhole(text, *game.box(), screen);
            game.answerBox();
            game.runFor(10);

            // A click on the translated Start starts the round; the clock speaks the language.
            game.click(*form.StartExitButton);
            game.runFor(1000);
            EXPECT_EQ(form.StartExitButton->caption(), StopCaption(1));
            EXPECT_TRUE(form.ZeitTimer->enabled());
            // Left unscaled: only the presence of the glyphs is asked, not their width.
            Font clockFont = form.ZeitAnzeige->font();
            EXPECT_TRUE(text.drawsAll(clockFont, form.ZeitAnzeige->caption()));

            game.keyDown(vk::Escape);
            // The game-over box does not open at once after Escape; this wait covers the delay.
            game.runFor(1600);
            ASSERT_NE(game.box(), nullptr);
            expectWhole(text, *game.box(), screen);
            game.answerBox();
            game.runFor(100);
            // Answering the game-over box starts the quit sequence, so each pass ends with a
            // finished game.
            EXPECT_EQ(game.exitCode(), 0);
        }
}

// An error raised deep in the picture decoder reaches the family in their language, the file's
// name as it is, in a box that holds it whole.
TEST_F(TranslatedGame, TheErrorBoxOfADamagedBackgroundSpeaksTheChosenLanguage)
{
    useMessageLanguage("de", HENNIX_TEST_LOCALE);
    MediaFolder media;
    // The file has a bitmap's two signature letters but is too short for its header, so the
    // decoder reports it as incomplete.
    media.write("#_background1.bmp", std::string("BM123"));
    GameOptions options;
    options.programPath = media.programPath();
    GameDriver game(options);
    game.runFor(10);

    ASSERT_NE(game.box(), nullptr);
    EXPECT_EQ(game.box()->text(), "Das Bild „" + media.path() + "/#_background1.bmp“ kann nicht geladen werden: Die Bitmap-Datei ist unvollständig.");
    expectWhole(game.application().text(), *game.box(), { 1024, 768 });
    game.answerBox();
    game.runFor(10);
    EXPECT_EQ(game.box(), nullptr);
}

// The system's reason inside an error ("the file cannot be opened (%s)") comes from the C library,
// translated where its catalogues are installed: its letters stay whole although the character
// type locale stays C.
TEST_F(TranslatedGame, TheSystemsReasonsKeepTheirLetters)
{
    for (const char* language : { "tr", "de", "fr", "cs" }) {
        useMessageLanguage(language, HENNIX_TEST_LOCALE);
        for (const int error : { ENOENT, EACCES, EFBIG, EISDIR }) {
            const std::string reason = std::strerror(error);
            // The C library puts '?' in place of a letter it cannot convert to the character set
            // in use. Where its catalogues are not installed the reason is English and passes as
            // well.
            EXPECT_EQ(reason.find('?'), std::string::npos) << language << ": " << reason;
        }
    }
}

TEST_F(TranslatedGame, EnglishAndTheCLocaleKeepTheGamesOwnTexts)
{
    // The empty code stands for no language chosen.
    for (const std::string language : { "en-us", "en-gb", "" }) {
        useMessageLanguage(language, HENNIX_TEST_LOCALE);
        EXPECT_EQ(StartCaption(), "Start");
        EXPECT_EQ(StopCaption(12), "Stop (12)");
        EXPECT_STREQ(_("Transparent letters"), "Transparent letters");
    }
    // A language without a catalogue shows the English texts.
    useMessageLanguage("xx", HENNIX_TEST_LOCALE);
    EXPECT_EQ(StartCaption(), "Start");
}

TEST_F(TranslatedGame, TheCommandLineSpeaksTheChosenLanguageWhereverTheOptionStands)
{
    // The cases fix the order of precedence: the option wins over LC_ALL=C, wherever it stands on
    // the line; LC_ALL=C wins over LANGUAGE; and LANG alone is enough. Error messages follow the
    // same choice as the help.
    struct Case {
        std::vector<std::string> arguments;
        std::map<std::string, std::string> variables;
        std::string starts;
    } cases[] = {
        { { "--language=fr", "--help" }, {}, "Usage : hennix [OPTION]" },
        { { "--help", "--language=fr" }, {}, "Usage : hennix [OPTION]" },
        { { "--help", "--language", "fr" }, { { "LC_ALL", "C" } }, "Usage : hennix [OPTION]" },
        { { "--help" }, { { "LANG", "fr_FR.UTF-8" } }, "Usage : hennix [OPTION]" },
        { { "--help" }, { { "LC_ALL", "C" }, { "LANGUAGE", "fr" } }, "Usage: hennix [OPTION]...\nA full-screen game" },
        { { "--help" }, { { "LANG", "en_GB.UTF-8" } }, "Usage: hennix [OPTION]...\nA full-screen game" },
        { { "--bogus" }, { { "HENNIX_LANGUAGE", "de" } }, "hennix: unbekannte Option „--bogus“ (siehe hennix --help)" },
        { { "--bogus" }, {}, "hennix: unknown option '--bogus' (try hennix --help)" },
        { { "--scale=9", "--language=pt_BR" }, {}, "hennix: valor “9” inválido para --scale: esperado um número de 1 a 8, como 1.25" },
    };
    for (const Case& c : cases) {
        const CommandLine result = parseCommandLine(
            c.arguments,
            [&c](const char* name) -> const char* {
                // Variables come from the case and not from the real environment, so the machine's
                // own language cannot change the result. Like getenv, the lookup gives null for
                // one that is not set.
                const auto found = c.variables.find(name);
                return found == c.variables.end() ? nullptr : found->second.c_str();
            },
            [](const std::string& language) { useMessageLanguage(language, HENNIX_TEST_LOCALE); });
        EXPECT_TRUE(result.message.starts_with(c.starts)) << result.message;
    }
}

TEST(FormatText, FillsPlaceholdersInTheirOrderAndNeverReadsPastTheValues)
{
    // Each pattern gets the two values "x" and "--scale". In the fifth, numbers 3 and 9 have no
    // value and give nothing; the plain %s count for themselves from 1, so they give "x",
    // "--scale" and then nothing. The last shows that other uses of '%' stay as they are.
    struct Case {
        const char* pattern;
        std::string expected;
    } cases[] = {
        { "%s sec ", "x sec " },
        { "bad value '%1$s' for %2$s", "bad value 'x' for --scale" },
        { "%2$s ← %1$s", "--scale ← x" },
        { "100%% %s", "100% x" },
        { "%3$s %s %s %s %9$s", " x --scale  " },
        { "%d %", "%d %" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatText(c.pattern, { "x", "--scale" }), c.expected) << c.pattern;
}

} // namespace
