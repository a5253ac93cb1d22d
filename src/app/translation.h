// SPDX-License-Identifier: GPL-3.0-or-later
// The choice of the catalogue the game's texts are shown from: gettext's catalogues of the
// domain "hennix", one po/<catalogue>.po each, built into
// <locale folder>/<catalogue>/LC_MESSAGES/hennix.mo. The texts are marked, in every layer, with
// base/translation.h.
#pragma once

#include <string>

#include "base/translation.h"

// The catalogue of the texts for one of the letters' languages ("de", "pt-br", "en-gb", ...):
// "de", "pt_BR", "pt"...; "" for English, whose texts are the game's own.
std::string messageCatalogue(const std::string& letterLanguage);

// Shows the texts in the language of the letters from here on, from the catalogues in
// `localeFolder`. It follows the choice whether or not the system has that locale: only the
// messages' category is touched, character classes and case rules stay those of "C".
void useMessageLanguage(const std::string& letterLanguage, const std::string& localeFolder);

// Where the catalogues lie for the program at `programPath`: share/locale beside its data, in
// the build tree as in an installation.
std::string localeFolder(const std::string& programPath);
