// SPDX-License-Identifier: GPL-3.0-or-later
// The primary monitor, its changes and the desktop's scale, and the turn from the desktop's
// coordinates to the window's own (the screen's top-left corner is (0,0)).
#pragma once

#include "platform/platform.h"

#include <optional>

struct SDL_Window;

namespace platform {

class X11Desktop;

class Screen {
public:
    // `x11` (may be null) outlives the screen; `scaleOverride` is the parent's choice, 0 for none.
    Screen(X11Desktop* x11, double scaleOverride) : x11_(x11), scaleOverride_(scaleOverride) {}

    // The primary monitor in desktop coordinates, read once and kept until reread(); empty while
    // SDL's video is down.
    Rect rect();
    Size size();
    // Monitors came, went or changed mode: reads the screen again; true when the primary monitor's
    // place or size is not what it was.
    bool reread();
    // Forgets the screen and the X11 desktop, before SDL's video goes down.
    void close();

    double desktopScale();

    Point toDesktop(Point p);
    // A position SDL gives relative to the window, in the window's own coordinates.
    Point fromWindow(SDL_Window* window, int x, int y);

private:
    X11Desktop* x11_;
    double scaleOverride_;
    bool open_ = true;
    std::optional<Rect> rect_;
};

} // namespace platform
