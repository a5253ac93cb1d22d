// SPDX-License-Identifier: GPL-3.0-or-later
// Fingers as SDL reports them, turned into the platform's finger events; and the mouse events
// that only echo a finger, told apart so that a tap arrives exactly once on every path.
//
// SDL makes mouse events of its own from a touch (turned off by SDL_HINT_TOUCH_MOUSE_EVENTS, and
// marked SDL_TOUCH_MOUSEID where they still come); on X11, and through Xwayland, the X server
// emulates the pointer for the first finger too, and those arrive as plain mouse events. While
// a finger is down no mouse event is taken, nor for a moment after the last finger event (the X
// server moves its pointer to the lift, a pixel off, after the lift), and a button release whose
// press was not taken is the echo of a lift. Natively on Wayland the desktop lets its pointer lock go for a touch, and
// SDL reports the mouse's first move afterwards as one motion from where it last knew the
// pointer: that one is not taken either. Through Xwayland the desktop's pointer stays where the
// mouse left it while the X server's follows the finger, and the mouse's first move afterwards
// comes from the desktop's place: it is taken, and marked (mouseBack()).
#pragma once

#include <SDL.h>

#include <optional>
#include <vector>

#include "platform/platform.h"

namespace platform {

class TouchInput {
public:
    // The finger event at window pixels of a window of this size (SDL gives 0 to 1 across it).
    std::optional<Event> finger(const SDL_TouchFingerEvent& e, int windowWidth, int windowHeight);
    // Whether a mouse event (motion or button) is to be taken; with relative, the pointer is locked.
    bool takeMouse(const SDL_Event& e, bool relative);
    // The motion takeMouse() took last is the mouse's first after a touch (with the pointer not
    // locked): it comes from where the desktop's pointer was, which through Xwayland is not where
    // the finger left it.
    bool mouseBack() const { return mouseBack_; }
    bool touching() const { return !down_.empty(); }

private:
    std::vector<SDL_FingerID> down_;
    unsigned buttonsTaken_ = 0;  // bit per SDL button whose press was taken
    bool touchedSinceMotion_ = false;
    bool mouseBack_ = false;
    Uint32 lastFingerAt_ = 0;  // SDL's time stamp of the last finger event
    bool fingerSeen_ = false;
};

} // namespace platform
