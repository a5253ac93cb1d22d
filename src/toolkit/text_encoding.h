// SPDX-License-Identifier: GPL-3.0-or-later
// The byte strings the game shows, made ready for the glyph renderer.
#pragma once

#include <string>
#include <string_view>

namespace toolkit {

bool isValidUtf8(std::string_view text);

// The text as UTF-8: taken as UTF-8 when it is valid UTF-8, otherwise as 8-bit Latin-1
// (Windows-1252). A tab becomes one blank and every other control character is left out, so
// none of them shows up as a box.
std::string displayText(std::string_view text);

// The characters of displayText(text), one code point each.
std::u32string displayCharacters(std::string_view text);

} // namespace toolkit
