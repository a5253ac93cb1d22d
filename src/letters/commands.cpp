// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard and mouse commands: typing a hen's letter, the pointer keys, Start/Stop, the
// help box, the switches for letters, sounds and backgrounds, and pause; the mouse buttons
// over the bare window switch the letters and their transparency.
#include <exception>
#include <string>

#include "app/box_texts.h"
#include "app/game_form.h"
#include "app/unit_routines.h"
#include "base/ascii.h"
#include "media/sound.h"
#include "toolkit/application.h"

namespace {

namespace vk = platform::vk;

// Pixels the pointer keys move the pointer by.
constexpr int PointerStep = 20;

// The digit keys of the numeric keypad with Num Lock on.
constexpr uint16_t numpad(int digit) { return uint16_t(vk::Numpad0 + digit); }

bool isFunctionKey(uint16_t key) { return key >= vk::F1 && key <= vk::F12; }

} // namespace

void TGameForm::FormKeyDown(uint16_t& Key)
{
    // Every key press opens the touch gate again.
    state.TouchCount = 0;
    toolkit::Application& app = application();

    // The letter catch: the pointer goes onto the first hen whose label shows the typed letter,
    // and the touch handler does the rest. The keypad digits 1 to 9 arrive with the codes of
    // a to i, so they are tried as A to I first; the function keys never catch.
    if (state.LettersOn && !isFunctionKey(Key)) {
        const char typed = ascii::upper(char(Key & 0xFF));
        const int halfWidth = Image1->width() / 2;
        const int halfHeight = Image1->height() / 2;
        const auto hens = this->hens();
        const auto labels = this->labels();
        for (size_t k = 0; k < 8; ++k) {
            const std::string& caption = labels[k]->caption();
            if (caption.empty() || ascii::upper(caption[0]) != typed)
                continue;
            const uint16_t typedKey = Key;
            app.setCursorPos({hens[k]->left() + halfWidth, hens[k]->top() + halfHeight});
            Key = 0;
            if (state.LetterSoundOn)
                media::PlayWaveFile(app.platform(), letterSoundFile(char(typedKey & 0xFF)));
            return;
        }
    }

    const platform::Point pointer = app.cursorPos();
    const toolkit::Size screen = app.screenSize();
    // Each pointer key tests only the coordinate it changes, bounds included; the desktop keeps
    // the pointer on the screen.
    switch (Key) {
    case numpad(6):
    case numpad(3):
    case vk::Down:
        if (pointer.y <= screen.height)
            app.setCursorPos({pointer.x, pointer.y + PointerStep});
        break;
    case numpad(4):
    case numpad(1):
    case vk::Up:
        if (pointer.y >= 0)
            app.setCursorPos({pointer.x, pointer.y - PointerStep});
        break;
    case numpad(8):
    case numpad(5):
    case vk::Left:
        if (pointer.x >= 0)
            app.setCursorPos({pointer.x - PointerStep, pointer.y});
        break;
    case numpad(2):
    case numpad(0):
    case vk::Right:
        if (pointer.x <= screen.width)
            app.setCursorPos({pointer.x + PointerStep, pointer.y});
        break;
    case vk::Escape:
        ++state.StartKeyCount;
        StartExitButton->click();
        break;
    case vk::Return:
    case vk::Space:
        // Only the very first of Esc, Return and Space starts with these keys.
        ++state.StartKeyCount;
        if (state.StartKeyCount == 1)
            StartExitButton->click();
        break;
    case vk::F1:
        // Within the start-up phase the key is left for others.
        if (StartTimer->enabled())
            return;
        ShowInfo(helpCaption(), helpText());
        break;
    case vk::F4:
        state.LetterSoundOn = !state.LetterSoundOn;
        break;
    case vk::function(5):
        toggleLetters();
        break;
    case vk::function(6):
        toggleLettersTransparent();
        break;
    case vk::function(7):
        toggleLettersCase();
        break;
    case vk::Pause:
        // The hens stand still anyway in the first three levels.
        if (state.Level > 3) {
            MoveTimer->setEnabled(!MoveTimer->enabled());
            if (MoveTimer->enabled())
                enableImages->execute();
            else
                disableImages->execute();
        }
        break;
    case vk::function(9):
    case vk::function(10):
    case vk::function(11):
        // A file that fails to load leaves the background as it was.
        try {
            if (loadBackground(Key - vk::function(9) + 1))
                Background->show();
        } catch (const std::exception&) {
        }
        break;
    case vk::function(8):
    case vk::F12:
        Background->setVisible(!Background->visible());
        break;
    default:
        break;
    }
    Key = 0;
}

void TGameForm::FormMouseUp(MouseButton Button, int, int)
{
    switch (Button) {
    case MouseButton::Right:
        toggleLetters();
        break;
    case MouseButton::Left:
        toggleLettersTransparent();
        break;
    case MouseButton::Middle:
        break;
    }
}
