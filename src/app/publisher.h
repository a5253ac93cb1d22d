// SPDX-License-Identifier: GPL-3.0-or-later
// Where players reach the game's makers: named in the captions of the help, about and
// game-over boxes and in the about text.
#pragma once

namespace publisher {

inline constexpr char WebAddress[] = "https://hennix.example.org";
inline constexpr char MailAddress[] = "hennix@example.org";
// The about box's line naming the makers and the date of this version.
inline constexpr char MadeBy[] = "Made by the Hennix developers, December 2026";

} // namespace publisher
