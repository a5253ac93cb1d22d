// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/box_texts.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "app/publisher.h"
#include "base/translation.h"

namespace {

struct HelpLine {
    const char* keys;  // shown padded with blanks to KeyColumn characters
    const char* description;
};

// The key column's width in characters; the description follows after a tab.
constexpr size_t KeyColumn = 17;

// The help box (F1), one line per key.
constexpr std::array<HelpLine, 10> HelpLines = {{
    {"F1 :", N_("Help")},
    // TRANSLATORS: the help box (F1), one line per key: the keys, then what they do. Name the keys
    // as they are labelled on your keyboards, and keep the keys short: the descriptions stand in a
    // column after them. File names such as #_Background?.bmp stay as they are.
    {N_("Return / Space :"), N_("Start")},
    {N_("Esc :"), N_("Start / Stop")},
    {N_("Pause :"), N_("Pause")},
    {"F4 :", N_("Play letter-sound")},
    {N_("F5 / RightClick :"), N_("Show / Hide  letters")},
    {N_("F6 / Click :"), N_("Transparent letters")},
    {"F7 :", N_("lower-/UPPER-case letters")},
    {"F8 / F12 :", N_("Show / Hide  background  (speeds slow computers)")},
    {"F9 / F10 / F11 :", N_("Change backgrounds  (#_Background?.bmp /.jpg)")},
}};

// Characters, not bytes: a translated key may hold letters of more than one byte.
size_t characterCount(std::string_view text)
{
    return size_t(std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

} // namespace

// TRANSLATORS: the title of the help box; %s is the game's web address.
std::string helpCaption() { return formatText(_(" F1-Help   <%s>"), {publisher::WebAddress}); }

std::string helpText()
{
    std::string text = "\r\n";
    for (const HelpLine& line : HelpLines) {
        const std::string keys = _(line.keys);
        text += keys;
        text.append(KeyColumn - std::min(KeyColumn, characterCount(keys)), ' ');
        text += '\t';
        text += _(line.description);
        text += "\r\n";
    }
    text += "\r\n";
    text += std::string("  ") + _("You can use your own sounds and backgrounds !") + "\r\n";
    text += std::string("  ") + _("(Bitmap-backgrounds are faster than jpg-backgrounds !)") + "\r\n";
    return text;
}

// TRANSLATORS: the title of the about box; %s is the game's web address.
std::string aboutCaption() { return formatText(_(" About Hennix   <%s>"), {publisher::WebAddress}); }

std::string aboutText()
{
    std::string text = "\r\n\r\n";
    text += "      (-:   H E N N I X   :-)\r\n";
    text += "   " + std::string(38, '=') + "\r\n";
    text += "\r\n";
    text += std::string("      ") + _(publisher::MadeBy) + "\r\n";
    text += "\r\n";
    text += std::string("      < ") + publisher::WebAddress + " >\r\n";
    text += std::string("      < ") + publisher::MailAddress + " >\r\n";
    text += "\r\n\r\n";
    text += std::string("   ") + _("I would be happy to get your feedback, suggestions for improvement, ideas ... :-)") + "\r\n";
    text += "\r\n";
    return text;
}

// TRANSLATORS: the title of the game-over box; %s is the game's web address.
std::string gameOverCaption() { return formatText(_(" Hennix over  <%s>"), {publisher::WebAddress}); }

std::string gameOverText()
{
    // TRANSLATORS: the game-over box's message, its letters set apart by blanks.
    return std::string("\r\n\r\n") + _(">>>   G A M E   O V E R   <<<") + "\t\t\r\n\r\n";
}
