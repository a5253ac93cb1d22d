// SPDX-License-Identifier: GPL-3.0-or-later
// Where players reach the game's makers: named in the captions of the help, about and
// game-over boxes and in the about text.
#pragma once

#include "base/translation.h"

namespace publisher {

inline constexpr char WebAddress[] = "https://hennix.example.org";
inline constexpr char MailAddress[] = "hennix@example.org";
// The about box's line naming the makers and the date of this version, translated where it is shown.
// TRANSLATORS: a line of the about box.
inline constexpr char MadeBy[] = N_("Made by the Hennix developers, December 2026");

} // namespace publisher
