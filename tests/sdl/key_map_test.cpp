// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sdl/key_map.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

struct KeyCase {
    const char* name;
    SDL_Keycode key;
    SDL_Scancode scancode;
    Uint16 mod;
    uint16_t expected;
};

constexpr Uint16 none = KMOD_NONE;
constexpr Uint16 num = KMOD_NUM;

const KeyCase keyCases[] = {
    // Letters by what the key types: US, French (AZERTY) and German (QWERTZ) layouts.
    {"US A", SDLK_a, SDL_SCANCODE_A, none, 65},
    {"US Z", SDLK_z, SDL_SCANCODE_Z, none, 90},
    {"Shift+A", SDLK_a, SDL_SCANCODE_A, KMOD_LSHIFT, 65},
    {"Caps Lock A", SDLK_a, SDL_SCANCODE_A, KMOD_CAPS, 65},
    {"AZERTY A (US Q position)", SDLK_a, SDL_SCANCODE_Q, none, 65},
    {"AZERTY Q (US A position)", SDLK_q, SDL_SCANCODE_A, none, 81},
    {"AZERTY comma (US M position)", ',', SDL_SCANCODE_M, none, 188},
    {"QWERTZ Z (US Y position)", SDLK_z, SDL_SCANCODE_Y, none, 90},
    {"QWERTZ Y (US Z position)", SDLK_y, SDL_SCANCODE_Z, none, 89},
    {"Cyrillic key in the A position", 0x0444, SDL_SCANCODE_A, none, 65},
    {"German umlaut in the semicolon position", 0x00F6, SDL_SCANCODE_SEMICOLON, none, 186},
    // Digit row, also where it types other characters first.
    {"US 0", SDLK_0, SDL_SCANCODE_0, none, 48},
    {"US 1", SDLK_1, SDL_SCANCODE_1, none, 49},
    {"US 9", SDLK_9, SDL_SCANCODE_9, none, 57},
    {"AZERTY 1 key types &", SDLK_AMPERSAND, SDL_SCANCODE_1, none, 49},
    {"AZERTY 2 key types e acute", 0x00E9, SDL_SCANCODE_2, none, 50},
    {"AZERTY 0 key types a grave", 0x00E0, SDL_SCANCODE_0, none, 48},
    // Keypad with Num Lock on.
    {"KP0 Num", SDLK_KP_0, SDL_SCANCODE_KP_0, num, 96},
    {"KP1 Num", SDLK_KP_1, SDL_SCANCODE_KP_1, num, 97},
    {"KP5 Num", SDLK_KP_5, SDL_SCANCODE_KP_5, num, 101},
    {"KP9 Num", SDLK_KP_9, SDL_SCANCODE_KP_9, num, 105},
    {"KP9 Num+Shift", SDLK_KP_9, SDL_SCANCODE_KP_9, num | KMOD_LSHIFT, 105},
    {"KP decimal Num", SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, num, 110},
    // Keypad with Num Lock off: navigation codes.
    {"KP0 Insert", SDLK_KP_0, SDL_SCANCODE_KP_0, none, 45},
    {"KP1 End", SDLK_KP_1, SDL_SCANCODE_KP_1, none, 35},
    {"KP2 Down", SDLK_KP_2, SDL_SCANCODE_KP_2, none, 40},
    {"KP3 Page Down", SDLK_KP_3, SDL_SCANCODE_KP_3, none, 34},
    {"KP4 Left", SDLK_KP_4, SDL_SCANCODE_KP_4, none, 37},
    {"KP5 Clear", SDLK_KP_5, SDL_SCANCODE_KP_5, none, 12},
    {"KP6 Right", SDLK_KP_6, SDL_SCANCODE_KP_6, none, 39},
    {"KP7 Home", SDLK_KP_7, SDL_SCANCODE_KP_7, none, 36},
    {"KP8 Up", SDLK_KP_8, SDL_SCANCODE_KP_8, none, 38},
    {"KP9 Page Up", SDLK_KP_9, SDL_SCANCODE_KP_9, none, 33},
    {"KP decimal Delete", SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, none, 46},
    // A layout that gives the keypad navigation keysyms keeps them by position.
    {"KP8 as Up keysym, Num", SDLK_UP, SDL_SCANCODE_KP_8, num, 104},
    // Keypad operators and Enter.
    {"KP Enter", SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, none, 13},
    {"KP multiply", SDLK_KP_MULTIPLY, SDL_SCANCODE_KP_MULTIPLY, num, 106},
    {"KP plus", SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS, num, 107},
    {"KP minus", SDLK_KP_MINUS, SDL_SCANCODE_KP_MINUS, num, 109},
    {"KP divide", SDLK_KP_DIVIDE, SDL_SCANCODE_KP_DIVIDE, num, 111},
    // Function keys, also with Alt and Ctrl held.
    {"F1", SDLK_F1, SDL_SCANCODE_F1, none, 112},
    {"Alt+F4", SDLK_F4, SDL_SCANCODE_F4, KMOD_LALT, 115},
    {"Ctrl+F5", SDLK_F5, SDL_SCANCODE_F5, KMOD_LCTRL, 116},
    {"F10", SDLK_F10, SDL_SCANCODE_F10, none, 121},
    {"F12", SDLK_F12, SDL_SCANCODE_F12, none, 123},
    {"F13", SDLK_F13, SDL_SCANCODE_F13, none, 124},
    // Navigation and editing keys.
    {"Left", SDLK_LEFT, SDL_SCANCODE_LEFT, none, 37},
    {"Up", SDLK_UP, SDL_SCANCODE_UP, none, 38},
    {"Right", SDLK_RIGHT, SDL_SCANCODE_RIGHT, none, 39},
    {"Down", SDLK_DOWN, SDL_SCANCODE_DOWN, none, 40},
    {"Home", SDLK_HOME, SDL_SCANCODE_HOME, none, 36},
    {"End", SDLK_END, SDL_SCANCODE_END, none, 35},
    {"Page Up", SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, none, 33},
    {"Page Down", SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, none, 34},
    {"Insert", SDLK_INSERT, SDL_SCANCODE_INSERT, none, 45},
    {"Delete", SDLK_DELETE, SDL_SCANCODE_DELETE, none, 46},
    {"Escape", SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, none, 27},
    {"Return", SDLK_RETURN, SDL_SCANCODE_RETURN, none, 13},
    {"Space", SDLK_SPACE, SDL_SCANCODE_SPACE, none, 32},
    {"Pause", SDLK_PAUSE, SDL_SCANCODE_PAUSE, none, 19},
    {"Tab", SDLK_TAB, SDL_SCANCODE_TAB, none, 9},
    {"Backspace", SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, none, 8},
    // Modifiers themselves, either side.
    {"Left Shift", SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, KMOD_LSHIFT, 16},
    {"Right Shift", SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, KMOD_RSHIFT, 16},
    {"Left Ctrl", SDLK_LCTRL, SDL_SCANCODE_LCTRL, KMOD_LCTRL, 17},
    {"Right Ctrl", SDLK_RCTRL, SDL_SCANCODE_RCTRL, KMOD_RCTRL, 17},
    {"Left Alt", SDLK_LALT, SDL_SCANCODE_LALT, KMOD_LALT, 18},
    {"AltGr", SDLK_RALT, SDL_SCANCODE_RALT, KMOD_RALT, 18},
    {"Caps Lock", SDLK_CAPSLOCK, SDL_SCANCODE_CAPSLOCK, none, 20},
    {"Num Lock", SDLK_NUMLOCKCLEAR, SDL_SCANCODE_NUMLOCKCLEAR, none, 144},
    {"Left Windows", SDLK_LGUI, SDL_SCANCODE_LGUI, none, 91},
    {"Menu", SDLK_APPLICATION, SDL_SCANCODE_APPLICATION, none, 93},
    // US punctuation.
    {"Semicolon", SDLK_SEMICOLON, SDL_SCANCODE_SEMICOLON, none, 186},
    {"Minus", SDLK_MINUS, SDL_SCANCODE_MINUS, none, 189},
    {"Slash", SDLK_SLASH, SDL_SCANCODE_SLASH, none, 191},
    {"Backslash", SDLK_BACKSLASH, SDL_SCANCODE_BACKSLASH, none, 220},
    // Keys with no code.
    {"Unknown", SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN, none, 0},
    {"Brightness up", SDLK_BRIGHTNESSUP, SDL_SCANCODE_BRIGHTNESSUP, none, 0},
};

TEST(KeyMap, EveryRowGivesItsVirtualKey) {
    for (const KeyCase& row : keyCases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(virtualKeyFor(row.key, row.scancode, row.mod), row.expected);
    }
}

// Every letter and F-key, as a whole range, so no row of the table above can hide a gap.
TEST(KeyMap, LetterAndFunctionRangesAreContiguous) {
    for (int i = 0; i < 26; ++i) {
        SCOPED_TRACE(std::string("letter ") + static_cast<char>('A' + i));
        EXPECT_EQ(virtualKeyFor(SDLK_a + i, static_cast<SDL_Scancode>(SDL_SCANCODE_A + i), KMOD_NONE), 65 + i);
    }
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE("F" + std::to_string(i + 1));
        EXPECT_EQ(virtualKeyFor(SDLK_F1 + i, static_cast<SDL_Scancode>(SDL_SCANCODE_F1 + i), KMOD_NONE), 112 + i);
    }
}

} // namespace
} // namespace platform
