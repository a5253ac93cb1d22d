// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sdl/window_keeper.h"

#include "platform/sdl/x11_desktop.h"

namespace platform {
namespace {

uint32_t ticksNow() {
    return static_cast<uint32_t>(SDL_GetTicks64());
}

// Waits, for a short while at most, until the window's state as SDL sees it has the wanted flag
// set or cleared. The events read meanwhile stay queued for the event loop.
bool awaitWindowState(SDL_Window* window, Uint32 flag, bool set) {
    constexpr uint32_t limitMs = 150;
    const uint32_t start = ticksNow();
    for (;;) {
        SDL_PumpEvents();
        if (((SDL_GetWindowFlags(window) & flag) != 0) == set) {
            return true;
        }
        if (ticksNow() - start >= limitMs) {
            return false;
        }
        SDL_Delay(5);
    }
}

} // namespace

// There is no task bar to hide on Linux: the full-screen window covers the panels, and while the
// game owns the desktop it stays above them and keeps the keyboard, so no desktop shortcut
// (Alt+Tab, Alt+F4, the menu key) takes the game away. The pointer stays in the window too, so a
// child cannot click another monitor's desktop.
void WindowKeeper::lockDesktop(SDL_Window* window, bool lock) {
    locked_ = lock;
    if (!window) {
        return;
    }
    SDL_SetWindowAlwaysOnTop(window, locked_ ? SDL_TRUE : SDL_FALSE);
    SDL_SetWindowKeyboardGrab(window, locked_ ? SDL_TRUE : SDL_FALSE);
    SDL_SetWindowMouseGrab(window, locked_ ? SDL_TRUE : SDL_FALSE);
}

void WindowKeeper::release(SDL_Window* window) {
    if (window) {
        SDL_SetWindowKeyboardGrab(window, SDL_FALSE);
        SDL_SetWindowMouseGrab(window, SDL_FALSE);
        SDL_SetWindowAlwaysOnTop(window, SDL_FALSE);
    }
    locked_ = false;
    x11_ = nullptr;
}

void WindowKeeper::raise(SDL_Window* window) {
    if (!window) {
        return;
    }
    if (x11_) {
        x11_->raise(window);  // asks to be activated with the time of now, which SDL's request lacks
    } else {
        SDL_RaiseWindow(window);  // also asks the desktop to activate it; on Wayland by xdg-activation
    }
    // Without a window manager nobody else gives us the focus. Only a window that is really on the
    // screen may take it; the X server refuses any other, and that refusal ends the process.
    if (!(SDL_GetWindowFlags(window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) && !windowManagerSeen_ &&
        display_ != DisplaySystem::Wayland) {
        SDL_SetWindowInputFocus(window);
    }
}

// Minimising goes through the window manager; it is waited for, so that a restore straight after
// finds the window minimised and brings it back rather than racing the minimise. On Wayland it is
// never asked for: xdg-shell has no way out of the minimised state, so the window stays full
// screen there and a restore asks to be activated.
void WindowKeeper::minimise(SDL_Window* window) {
    if (!window || display_ == DisplaySystem::Wayland) {
        return;
    }
    minimisedByUs_ = true;
    minimisedAt_ = ticksNow();
    if (x11_) {
        x11_->minimise(window);
    } else {
        SDL_MinimizeWindow(window);
    }
    if (awaitWindowState(window, SDL_WINDOW_MINIMIZED, true)) {
        windowManagerSeen_ = true;
    }
}

// A desktop that never reports the minimise (weston through Xwayland) leaves the window out of
// full screen, below its panel, when it comes back: full screen is asked again. The bring-back's
// time is kept for the look at the focus after a quick loss (focus_recheck.h).
void WindowKeeper::restore(SDL_Window* window) {
    if (!window) {
        return;
    }
    if (x11_) {
        x11_->raise(window);  // activating is what takes the window out of the minimised state on GNOME
    } else {
        SDL_RestoreWindow(window);
    }
    if (SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED) {
        awaitWindowState(window, SDL_WINDOW_MINIMIZED, false);
    }
    const Uint32 flags = SDL_GetWindowFlags(window);
    if (x11_ && (flags & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP && !(flags & SDL_WINDOW_MINIMIZED)) {
        x11_->askFullScreen(window);
    }
    raise(window);
    recheck_.broughtBack(ticksNow());
}

bool WindowKeeper::focusLossCounts(SDL_Window* window) {
    // Our own minimising moves the focus away too; that is no other program's doing.
    return !focusLossIsOurs(window) && recheck_.answerNow(ticksNow());
}

// A desktop that takes the focus away again straight after our bring-back (weston through
// Xwayland when it has no keyboard) leaves the window shown with no other window active: that
// loss is let pass, or the game would bring itself back for ever. A child who switched to
// another window meanwhile has made that one active, or minimised the game.
bool WindowKeeper::focusLostMeanwhile(SDL_Window* window) {
    if (!recheck_.due(ticksNow()) || !window) {
        return false;
    }
    const Uint32 flags = SDL_GetWindowFlags(window);
    if (flags & SDL_WINDOW_INPUT_FOCUS) {
        return false;
    }
    return (flags & SDL_WINDOW_MINIMIZED) || !x11_ || x11_->anotherWindowActive(window);
}

std::optional<uint32_t> WindowKeeper::msToFocusRecheck() const {
    return recheck_.msToDue(ticksNow());
}

// The focus leaves when we minimise; it comes back on restore, or soon after where the desktop
// restores asynchronously.
bool WindowKeeper::focusLossIsOurs(SDL_Window* window) {
    constexpr uint32_t restoreGraceMs = 1000;
    if (!minimisedByUs_ || !window) {
        return false;
    }
    if (SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED || ticksNow() - minimisedAt_ < restoreGraceMs) {
        return true;
    }
    minimisedByUs_ = false;
    return false;
}

} // namespace platform
