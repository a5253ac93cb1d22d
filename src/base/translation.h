// SPDX-License-Identifier: GPL-3.0-or-later
// The texts a person reads, in the player's language: gettext's catalogues of the domain "hennix",
// one po/<catalogue>.po each. Every layer marks its texts here; which catalogue is used is chosen
// once, by the program (app/translation.h). Until then, and in English, a text is itself.
//
// Mark every text a person reads: _("text") where it is used, N_("text") in a table that is
// translated where its entries are used, C_("context", "text") where the same words need another
// translation elsewhere. A text with values in it takes printf's placeholders
// (%s, or %1$s, %2$s where a language may want them in another order) and goes through
// formatText(_("..."), {...}), never through joined pieces. A line for translators goes in a
// comment starting "TRANSLATORS:" just above the text. scripts/update-po gathers them into
// po/hennix.pot.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

// The gettext domain of the game's texts: the name of its catalogues (hennix.mo).
inline constexpr char kTranslationDomain[] = "hennix";

// The text in the chosen language; the text itself where the catalogue lacks it. Safe on any thread.
const char* translated(const char* text);
#define _(text) translated(text)
// The same for a short text that another place words differently, told apart by `context`
// ("button"): gettext's pgettext.
const char* translatedInContext(const char* context, const char* text);
#define C_(context, text) translatedInContext(context, text)
// Marks a text for the catalogue; it is translated where it is used.
#define N_(text) text

// `pattern` with its placeholders filled: %s takes the next value, %1$s, %2$s... the value of that
// number, %% gives %. Anything else stays as written, so a faulty translation shows, never crashes.
std::string formatText(std::string_view pattern, std::initializer_list<std::string_view> values);
