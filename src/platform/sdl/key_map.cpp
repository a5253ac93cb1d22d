// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sdl/key_map.h"

namespace platform {
namespace {

// The navigation codes of the keypad with Num Lock off, indexed by digit 0-9.
constexpr uint16_t keypadNavigation[10] = {
    45,  // 0: Insert
    35,  // 1: End
    40,  // 2: Down
    34,  // 3: Page Down
    37,  // 4: Left
    12,  // 5: Clear
    39,  // 6: Right
    36,  // 7: Home
    38,  // 8: Up
    33,  // 9: Page Up
};

int keypadDigit(SDL_Scancode scancode) {
    switch (scancode) {
    case SDL_SCANCODE_KP_0: return 0;
    case SDL_SCANCODE_KP_1: return 1;
    case SDL_SCANCODE_KP_2: return 2;
    case SDL_SCANCODE_KP_3: return 3;
    case SDL_SCANCODE_KP_4: return 4;
    case SDL_SCANCODE_KP_5: return 5;
    case SDL_SCANCODE_KP_6: return 6;
    case SDL_SCANCODE_KP_7: return 7;
    case SDL_SCANCODE_KP_8: return 8;
    case SDL_SCANCODE_KP_9: return 9;
    default: return -1;
    }
}

// Keys whose code does not depend on the layout.
uint16_t fixedKey(SDL_Keycode key) {
    switch (key) {
    case SDLK_BACKSPACE: return 8;
    case SDLK_TAB: return 9;
    case SDLK_CLEAR: return 12;
    case SDLK_RETURN: case SDLK_RETURN2: case SDLK_KP_ENTER: return 13;
    case SDLK_LSHIFT: case SDLK_RSHIFT: return 16;
    case SDLK_LCTRL: case SDLK_RCTRL: return 17;
    case SDLK_LALT: case SDLK_RALT: case SDLK_MODE: return 18;
    case SDLK_PAUSE: return 19;
    case SDLK_CAPSLOCK: return 20;
    case SDLK_ESCAPE: return 27;
    case SDLK_SPACE: return 32;
    case SDLK_PAGEUP: return 33;
    case SDLK_PAGEDOWN: return 34;
    case SDLK_END: return 35;
    case SDLK_HOME: return 36;
    case SDLK_LEFT: return 37;
    case SDLK_UP: return 38;
    case SDLK_RIGHT: return 39;
    case SDLK_DOWN: return 40;
    case SDLK_SELECT: return 41;
    case SDLK_EXECUTE: return 43;
    case SDLK_PRINTSCREEN: return 44;
    case SDLK_INSERT: return 45;
    case SDLK_DELETE: return 46;
    case SDLK_HELP: return 47;
    case SDLK_LGUI: return 91;
    case SDLK_RGUI: return 92;
    case SDLK_APPLICATION: case SDLK_MENU: return 93;
    case SDLK_SLEEP: return 95;
    case SDLK_KP_MULTIPLY: return 106;
    case SDLK_KP_PLUS: return 107;
    case SDLK_KP_MINUS: return 109;
    case SDLK_KP_DIVIDE: return 111;
    case SDLK_NUMLOCKCLEAR: return 144;
    case SDLK_SCROLLLOCK: return 145;
    case SDLK_AUDIOMUTE: return 173;
    case SDLK_VOLUMEDOWN: return 174;
    case SDLK_VOLUMEUP: return 175;
    case SDLK_AUDIONEXT: return 176;
    case SDLK_AUDIOPREV: return 177;
    case SDLK_AUDIOSTOP: return 178;
    case SDLK_AUDIOPLAY: return 179;
    default: break;
    }
    if (key >= SDLK_F1 && key <= SDLK_F12) {
        return static_cast<uint16_t>(112 + (key - SDLK_F1));
    }
    if (key >= SDLK_F13 && key <= SDLK_F24) {
        return static_cast<uint16_t>(124 + (key - SDLK_F13));
    }
    return 0;
}

// Punctuation by the character the key types, with the codes of a US keyboard.
uint16_t punctuationKey(SDL_Keycode key) {
    switch (key) {
    case ';': return 186;
    case '=': return 187;
    case ',': return 188;
    case '-': return 189;
    case '.': return 190;
    case '/': return 191;
    case '`': return 192;
    case '[': return 219;
    case '\\': return 220;
    case ']': return 221;
    case '\'': return 222;
    default: return 0;
    }
}

// A key of the main block by its position, for layouts whose keys type something else.
uint16_t keyByPosition(SDL_Scancode scancode) {
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
        return static_cast<uint16_t>('A' + (scancode - SDL_SCANCODE_A));
    }
    switch (scancode) {
    case SDL_SCANCODE_SEMICOLON: return 186;
    case SDL_SCANCODE_EQUALS: return 187;
    case SDL_SCANCODE_COMMA: return 188;
    case SDL_SCANCODE_MINUS: return 189;
    case SDL_SCANCODE_PERIOD: return 190;
    case SDL_SCANCODE_SLASH: return 191;
    case SDL_SCANCODE_GRAVE: return 192;
    case SDL_SCANCODE_LEFTBRACKET: return 219;
    case SDL_SCANCODE_BACKSLASH: return 220;
    case SDL_SCANCODE_RIGHTBRACKET: return 221;
    case SDL_SCANCODE_APOSTROPHE: return 222;
    case SDL_SCANCODE_NONUSBACKSLASH: return 226;
    default: return 0;
    }
}

} // namespace

uint16_t virtualKeyFor(SDL_Keycode key, SDL_Scancode scancode, Uint16 mod) {
    // The keypad digits and decimal point depend on Num Lock, whatever keycode the layout gives them.
    if (const int digit = keypadDigit(scancode); digit >= 0) {
        return (mod & KMOD_NUM) ? static_cast<uint16_t>(96 + digit) : keypadNavigation[digit];
    }
    if (scancode == SDL_SCANCODE_KP_PERIOD || scancode == SDL_SCANCODE_KP_COMMA) {
        return (mod & KMOD_NUM) ? 110 : 46;
    }
    if (key >= 'a' && key <= 'z') {
        return static_cast<uint16_t>(key - 'a' + 'A');
    }
    // The digit row keeps its digit codes on layouts where it types other characters first.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_0) {
        return scancode == SDL_SCANCODE_0 ? uint16_t{'0'} : static_cast<uint16_t>('1' + (scancode - SDL_SCANCODE_1));
    }
    if (key >= '0' && key <= '9') {
        return static_cast<uint16_t>(key);
    }
    if (const uint16_t code = fixedKey(key)) {
        return code;
    }
    if (const uint16_t code = punctuationKey(key)) {
        return code;
    }
    return keyByPosition(scancode);
}

} // namespace platform
