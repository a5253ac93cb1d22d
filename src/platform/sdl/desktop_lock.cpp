// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sdl/sdl_backend.h"

namespace platform {

// There is no task bar to hide on Linux: the full-screen window covers the panels, and while the
// game owns the desktop it stays above them and keeps the keyboard, so no desktop shortcut
// (Alt+Tab, Alt+F4, the menu key) takes the game away. The pointer stays in the window too, so a
// child cannot click another monitor's desktop. Natively on Wayland the pointer is locked in
// place and the game draws its own (pointer.cpp).
void SdlBackend::setTaskBarVisible(bool visible) {
    locked_ = !visible;
    if (!window_) {
        return;
    }
    SDL_SetWindowAlwaysOnTop(window_, locked_ ? SDL_TRUE : SDL_FALSE);
    SDL_SetWindowKeyboardGrab(window_, locked_ ? SDL_TRUE : SDL_FALSE);
    SDL_SetWindowMouseGrab(window_, locked_ ? SDL_TRUE : SDL_FALSE);
    lockDesktopPointer(locked_);
}

// Off also holds back display blanking; the inhibition is named after the game.
void SdlBackend::setScreenSaverFlag(bool on) {
    if (!videoUp_) {
        return;
    }
    screenSaverFlag_ = on;
    if (on) {
        SDL_DisableScreenSaver();
    } else {
        SDL_EnableScreenSaver();
    }
}

} // namespace platform
