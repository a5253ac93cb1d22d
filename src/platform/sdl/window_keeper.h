// SPDX-License-Identifier: GPL-3.0-or-later
// Keeps the game's window in front while the game owns the desktop: the desktop lock (on top,
// keyboard and pointer grabbed), raising, minimising and bringing the window back, and the guesses
// of whose doing a loss of focus was.
#pragma once

#include "platform/sdl/display_system.h"
#include "platform/sdl/focus_recheck.h"

#include <SDL.h>

#include <cstdint>
#include <optional>

namespace platform {

class X11Desktop;

class WindowKeeper {
public:
    // `x11` (may be null) outlives the keeper.
    WindowKeeper(X11Desktop* x11, DisplaySystem display) : x11_(x11), display_(display) {}

    // While locked the window stays above the desktop's panels and keeps the keyboard and the
    // pointer. Kept for a window made later; `window` may be null.
    void lockDesktop(SDL_Window* window, bool lock);
    bool locked() const { return locked_; }
    // Lets go of the keyboard and the pointer and leaves the top, before the window and the X11
    // desktop go.
    void release(SDL_Window* window);

    void raise(SDL_Window* window);
    void minimise(SDL_Window* window);
    void restore(SDL_Window* window);

    void focusGained() { minimisedByUs_ = false; }
    // Whether the loss of focus is another program's doing, to be told to the game now. A loss
    // soon after the bring-back is looked at again later (focus_recheck.h).
    bool focusLossCounts(SDL_Window* window);
    // True once when, at the look due after such a loss, another window still has the focus: that
    // is told to the game then.
    bool focusLostMeanwhile(SDL_Window* window);
    // How long until that look, or nothing when none is waiting.
    std::optional<uint32_t> msToFocusRecheck() const;

private:
    bool focusLossIsOurs(SDL_Window* window);

    X11Desktop* x11_;
    DisplaySystem display_;
    bool locked_ = false;
    bool minimisedByUs_ = false;
    bool windowManagerSeen_ = false;  // a minimise was carried out, so a window manager runs
    uint32_t minimisedAt_ = 0;
    FocusRecheck recheck_;
};

} // namespace platform
