// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sdl/sdl_backend.h"

#include <algorithm>

namespace platform {
namespace {

bool isXrgb32(const SDL_Surface* surface) {
    const Uint32 format = surface->format->format;
    return format == SDL_PIXELFORMAT_XRGB8888 || format == SDL_PIXELFORMAT_ARGB8888;
}

} // namespace

void SdlBackend::createWindow(const std::string& title, const Rect& bounds) {
    if (window_ || !videoUp_) {
        return;
    }
    // Created at the screen's place and size: without a window manager a full-screen window keeps
    // the size it was created with. A window that covers the screen is full screen from the
    // start, so the desktop never places it first below its panels (weston through Xwayland).
    // Without a window manager nobody would answer that request, and SDL waits a tenth of a
    // second for the answer before the first frame: the window covering the screen is enough.
    const Rect place = bounds.empty() ? Rect{0, 0, screenSize().width, screenSize().height} : bounds;
    const Point at = toDesktop({place.x, place.y});
    const bool fullScreen = coversScreen(place) && (!x11_ || x11_->windowManagerRuns());
    const Uint32 flags = SDL_WINDOW_BORDERLESS | (fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    window_ = SDL_CreateWindow(title.c_str(), at.x, at.y, place.width, place.height, flags);
    if (!window_) {
        return;
    }
    wayland_ = WaylandFrames::forWindow(window_);
    SDL_RaiseWindow(window_);
    if (locked_) {
        setTaskBarVisible(false);
    }
    updatePointerShape();
}

bool SdlBackend::coversScreen(const Rect& bounds) {
    const Size screen = screenSize();
    return bounds == Rect{0, 0, screen.width, screen.height};
}

// A window covering the screen is made full screen, so the desktop's panels go below it. SDL
// keeps a full-screen window's place and size, so it leaves full screen to move.
void SdlBackend::placeWindow(const Rect& bounds) {
    const bool fullScreen = coversScreen(bounds);
    SDL_SetWindowFullscreen(window_, 0);
    const Point at = toDesktop({bounds.x, bounds.y});
    SDL_SetWindowPosition(window_, at.x, at.y);
    SDL_SetWindowSize(window_, bounds.width, bounds.height);
    if (fullScreen) {
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    surface_ = nullptr;
}

void SdlBackend::setWindowBounds(const Rect& bounds) {
    if (!window_ || bounds.empty()) {
        return;
    }
    int w = 0, h = 0;
    const Point at = fromWindow(0, 0);
    SDL_GetWindowSize(window_, &w, &h);
    const bool fullScreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (bounds == Rect{at.x, at.y, w, h} && fullScreen == coversScreen(bounds)) {
        return;
    }
    placeWindow(bounds);
}

bool SdlBackend::composesInShadow() const {
    return surface_ && !isXrgb32(surface_);
}

FrameBuffer SdlBackend::frame() {
    if (!window_) {
        return {};
    }
    if (wayland_) {
        const FrameBuffer frame = wayland_->frame();
        frameSize_ = {frame.width, frame.height};
        return frame;
    }
    // SDL makes a new surface after a size change and hands back the same one otherwise.
    surface_ = SDL_GetWindowSurface(window_);
    if (!surface_) {
        return {};
    }
    frameSize_ = {surface_->w, surface_->h};
    if (isXrgb32(surface_)) {
        shadow_.clear();
        shadow_.shrink_to_fit();
        return {static_cast<uint32_t*>(surface_->pixels), surface_->w, surface_->h, surface_->pitch / 4};
    }
    shadow_.resize(static_cast<size_t>(surface_->w) * static_cast<size_t>(surface_->h));
    return {shadow_.data(), surface_->w, surface_->h, surface_->w};
}

void SdlBackend::present(const std::vector<Rect>& rects) {
    flushPointerWarp();
    if (wayland_) {
        wayland_->present(rects);
        framePresented_ = true;
        return;
    }
    if (!window_ || !surface_) {
        return;
    }
    const Rect whole{0, 0, surface_->w, surface_->h};
    std::vector<SDL_Rect> update;
    update.reserve(rects.size());
    for (const Rect& rect : rects) {
        const Rect clipped = intersect(rect, whole);
        if (clipped.empty()) {
            continue;
        }
        if (composesInShadow()) {
            const uint32_t* from = shadow_.data() + static_cast<size_t>(clipped.y) * surface_->w + clipped.x;
            auto* to = static_cast<uint8_t*>(surface_->pixels) + clipped.y * surface_->pitch +
                       clipped.x * surface_->format->BytesPerPixel;
            SDL_ConvertPixels(clipped.width, clipped.height, SDL_PIXELFORMAT_ARGB8888, from, surface_->w * 4,
                              surface_->format->format, to, surface_->pitch);
        }
        update.push_back({clipped.x, clipped.y, clipped.width, clipped.height});
    }
    if (!update.empty()) {
        SDL_UpdateWindowSurfaceRects(window_, update.data(), static_cast<int>(update.size()));
        framePresented_ = true;
    }
}

void SdlBackend::raiseWindow() {
    if (!window_) {
        return;
    }
    SDL_RaiseWindow(window_);  // also asks the window manager to activate it; on Wayland by xdg-activation
    if (x11_) {
        x11_->activate(window_);  // SDL's request may be refused as out of date
    }
    // Without a window manager nobody else gives us the focus. Only a window that is really on the
    // screen may take it; the X server refuses any other, and that refusal ends the process.
    if (!(SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) && !windowManagerSeen_ && !nativeWayland_) {
        SDL_SetWindowInputFocus(window_);
    }
}

// Waits, for a short while at most, until the window's state as SDL sees it has the wanted flag
// set or cleared. The events read meanwhile stay queued for pollEvent.
bool SdlBackend::awaitWindowState(Uint32 flag, bool set) {
    constexpr uint32_t limitMs = 150;
    const uint32_t start = ticks();
    for (;;) {
        SDL_PumpEvents();
        if (((SDL_GetWindowFlags(window_) & flag) != 0) == set) {
            return true;
        }
        if (ticks() - start >= limitMs) {
            return false;
        }
        SDL_Delay(5);
    }
}

// Minimising goes through the window manager; it is waited for, so that a restore straight after
// finds the window minimised and brings it back rather than racing the minimise. On Wayland it is
// never asked for: xdg-shell has no way out of the minimised state, so the window stays full
// screen there and a restore asks to be activated.
void SdlBackend::minimiseWindow() {
    if (!window_ || nativeWayland_) {
        return;
    }
    minimisedByUs_ = true;
    minimisedAt_ = ticks();
    if (x11_) {
        x11_->minimise(window_);
    } else {
        SDL_MinimizeWindow(window_);
    }
    if (awaitWindowState(SDL_WINDOW_MINIMIZED, true)) {
        windowManagerSeen_ = true;
    }
}

// A desktop that never reports the minimise (weston through Xwayland) leaves the window out of
// full screen, below its panel, when it comes back: full screen is asked again. The bring-back's
// time is kept for focusRefusedAfterBringBack().
void SdlBackend::restoreWindow() {
    if (!window_) {
        return;
    }
    SDL_RestoreWindow(window_);
    if (x11_) {
        x11_->activate(window_);  // what takes the window out of the minimised state on GNOME
    }
    if (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) {
        awaitWindowState(SDL_WINDOW_MINIMIZED, false);
    }
    const Uint32 flags = SDL_GetWindowFlags(window_);
    if (x11_ && (flags & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP && !(flags & SDL_WINDOW_MINIMIZED)) {
        x11_->askFullScreen(window_);
    }
    raiseWindow();
    broughtBack_ = true;
    broughtBackAt_ = ticks();
}

bool SdlBackend::windowExists() {
    return window_ != nullptr;
}

void SdlBackend::destroyWindow() {
    if (!videoUp_) {
        return;
    }
    sound_.close();
    handOvers_.reset();
    lockDesktopPointer(false);
    if (window_) {
        SDL_SetWindowKeyboardGrab(window_, SDL_FALSE);
        SDL_SetWindowMouseGrab(window_, SDL_FALSE);
        SDL_SetWindowAlwaysOnTop(window_, SDL_FALSE);
    }
    SDL_SetCursor(SDL_GetDefaultCursor());
    SDL_ShowCursor(SDL_ENABLE);
    freePointerFrames();
    if (arrow_) {
        SDL_FreeCursor(arrow_);
        arrow_ = nullptr;
    }
    if (hand_) {
        SDL_FreeCursor(hand_);
        hand_ = nullptr;
    }
    shownCursor_ = nullptr;
    SDL_EnableScreenSaver();
    screenSaverFlag_ = false;
    wayland_.reset();
    if (window_) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    surface_ = nullptr;
    shadow_.clear();
    pending_.clear();
    locked_ = false;
    wake_.reset();
    x11_.reset();
    screen_.reset();
    SDL_Quit();
    videoUp_ = false;
}

} // namespace platform
