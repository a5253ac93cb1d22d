// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sdl/screen.h"

#include "platform/desktop_scale.h"
#include "platform/sdl/x11_desktop.h"

#include <SDL.h>

namespace platform {

// The primary monitor as the desktop names it now. On X11 RandR is asked, since SDL 2.26 keeps
// the monitors' sizes from start-up; elsewhere SDL's first display is the primary one.
Rect Screen::rect() {
    if (!open_) {
        return {};
    }
    if (!rect_) {
        std::optional<Rect> primary = x11_ ? x11_->primaryMonitor() : std::nullopt;
        if (!primary) {
            SDL_Rect bounds{};
            if (SDL_GetDisplayBounds(0, &bounds) != 0) {
                return {};
            }
            primary = Rect{bounds.x, bounds.y, bounds.w, bounds.h};
        }
        rect_ = primary;
    }
    return *rect_;
}

Size Screen::size() {
    const Rect screen = rect();
    return {screen.width, screen.height};
}

bool Screen::reread() {
    const std::optional<Rect> before = rect_;
    rect_.reset();
    return rect() != before.value_or(Rect{});
}

void Screen::close() {
    open_ = false;
    x11_ = nullptr;
    rect_.reset();
}

// The parent's choice first; the desktop's read afresh each time, as its settings may change while
// the game runs. On Wayland SDL 2.26 hands out a surface in the desktop's logical pixels and the
// compositor scales it, so only GDK_SCALE speaks there.
double Screen::desktopScale() {
    if (scaleOverride_ > 0) {
        return scaleOverride_;
    }
    return desktopScaleFrom(SDL_getenv("GDK_SCALE"), x11_ ? x11_->xftDpi() : std::nullopt);
}

Point Screen::toDesktop(Point p) {
    const Rect screen = rect();
    return {p.x + screen.x, p.y + screen.y};
}

Point Screen::fromWindow(SDL_Window* window, int x, int y) {
    int windowX = 0;
    int windowY = 0;
    if (window) {
        SDL_GetWindowPosition(window, &windowX, &windowY);
    }
    const Rect screen = rect();
    return {x + windowX - screen.x, y + windowY - screen.y};
}

} // namespace platform
