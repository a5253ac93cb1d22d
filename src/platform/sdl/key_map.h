// SPDX-License-Identifier: GPL-3.0-or-later
// SDL key events in the Windows virtual-key numbering the game's key handler speaks.
#pragma once

#include <SDL_keyboard.h>

#include <cstdint>

namespace platform {

// The virtual-key code of a key press, or 0 for a key the game has no code for.
//
// Letters follow what the key types on the active layout (the SDL keycode), so the key that types
// 'a' gives 65 on any Latin layout; keys of non-Latin layouts fall back to their position. The digit
// row gives 48-57 by position, as on a French keyboard. Keypad keys give 96-105 with Num Lock on and
// the navigation codes with it off. Modifiers do not change the code: Alt+F4 is F4.
uint16_t virtualKeyFor(SDL_Keycode key, SDL_Scancode scancode, Uint16 mod);

} // namespace platform
