// SPDX-License-Identifier: GPL-3.0-or-later
// The texts of the game's own boxes, in the player's language: help (F1), about, game over. Lines
// end in CR LF; a tab sets the help's descriptions in a column after the keys.
#pragma once

#include <string>

std::string helpCaption();
std::string helpText();
std::string aboutCaption();
std::string aboutText();
std::string gameOverCaption();
std::string gameOverText();
