// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sdl/sdl_backend.h"

#include "platform/desktop_scale.h"

namespace platform {

// The primary monitor as the desktop names it now. On X11 RandR is asked, since SDL 2.26 keeps
// the monitors' sizes from start-up; elsewhere SDL's first display is the primary one.
Rect SdlBackend::screenRect() {
    if (!videoUp_) {
        return {};
    }
    if (!screen_) {
        std::optional<Rect> primary = x11_ ? x11_->primaryMonitor() : std::nullopt;
        if (!primary) {
            SDL_Rect bounds{};
            if (SDL_GetDisplayBounds(0, &bounds) != 0) {
                return {};
            }
            primary = Rect{bounds.x, bounds.y, bounds.w, bounds.h};
        }
        screen_ = primary;
    }
    return *screen_;
}

Size SdlBackend::screenSize() {
    const Rect screen = screenRect();
    return {screen.width, screen.height};
}

// The parent's choice first; the desktop's read afresh each time, as its settings may change while
// the game runs. On Wayland SDL 2.26 hands out a surface in the desktop's logical pixels and the
// compositor scales it, so only GDK_SCALE speaks there.
double SdlBackend::desktopScale() {
    if (scaleOverride_ > 0) {
        return scaleOverride_;
    }
    return desktopScaleFrom(SDL_getenv("GDK_SCALE"), x11_ ? x11_->xftDpi() : std::nullopt, std::nullopt);
}

// Monitors came, went or changed mode: the screen is read again, and the program hears of it
// when the primary monitor's place or size is not what it was.
void SdlBackend::screenMayHaveChanged() {
    const std::optional<Rect> before = screen_;
    screen_.reset();
    if (screenRect() != before.value_or(Rect{})) {
        pending_.push_back(Event{.type = Event::Type::ScreenChange});
    }
}

Point SdlBackend::toDesktop(Point p) {
    const Rect screen = screenRect();
    return {p.x + screen.x, p.y + screen.y};
}

// A position SDL gives relative to our window, in the window's own coordinates (the screen's).
Point SdlBackend::fromWindow(int x, int y) {
    int windowX = 0;
    int windowY = 0;
    if (window_) {
        SDL_GetWindowPosition(window_, &windowX, &windowY);
    }
    const Rect screen = screenRect();
    return {x + windowX - screen.x, y + windowY - screen.y};
}

} // namespace platform
