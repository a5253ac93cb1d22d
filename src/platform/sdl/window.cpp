// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sdl/sdl_backend.h"

#include <utility>

namespace platform {

void SdlBackend::createWindow(const std::string& title, const Rect& bounds) {
    if (window_ || !videoUp_) {
        return;
    }
    // Created at the screen's place and size: without a window manager a full-screen window keeps
    // the size it was created with. A window that covers the screen is full screen from the
    // start, so the desktop never places it first below its panels (weston through Xwayland).
    // Without a window manager nobody would answer that request, and SDL waits a tenth of a
    // second for the answer before the first frame: the window covering the screen is enough.
    const Size screen = screen_.size();
    const Rect place = bounds.empty() ? Rect{0, 0, screen.width, screen.height} : bounds;
    const Point at = screen_.toDesktop({place.x, place.y});
    const bool fullScreen = coversScreen(place) && (!x11_ || x11_->windowManagerRuns());
    // On X11 the window is shown full screen and SDL is told after the first frame (x11_desktop.h).
    fullScreenAfterFirstFrame_ = fullScreen && x11_;
    const Uint32 shown = fullScreenAfterFirstFrame_ ? SDL_WINDOW_HIDDEN : fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0;
    const Uint32 flags = SDL_WINDOW_BORDERLESS | shown;
    window_ = SDL_CreateWindow(title.c_str(), at.x, at.y, place.width, place.height, flags);
    if (!window_) {
        return;
    }
    if (fullScreenAfterFirstFrame_) {
        x11_->fullScreenWhenShown(window_);
        SDL_ShowWindow(window_);
    }
    presenter_.attach(window_);
    keeper_.raise(window_);
    if (keeper_.locked()) {
        lockDesktop(true);
    }
    pointer_.updateShape();
}

bool SdlBackend::coversScreen(const Rect& bounds) {
    const Size screen = screen_.size();
    return bounds == Rect{0, 0, screen.width, screen.height};
}

// A window covering the screen is made full screen, so the desktop's panels go below it. SDL
// keeps a full-screen window's place and size, so it leaves full screen to move.
void SdlBackend::placeWindow(const Rect& bounds) {
    fullScreenAfterFirstFrame_ = false;
    const bool fullScreen = coversScreen(bounds);
    SDL_SetWindowFullscreen(window_, 0);
    const Point at = screen_.toDesktop({bounds.x, bounds.y});
    SDL_SetWindowPosition(window_, at.x, at.y);
    SDL_SetWindowSize(window_, bounds.width, bounds.height);
    if (fullScreen) {
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    presenter_.resized();
}

void SdlBackend::setWindowBounds(const Rect& bounds) {
    if (!window_ || bounds.empty()) {
        return;
    }
    int w = 0, h = 0;
    const Point at = screen_.fromWindow(window_, 0, 0);
    SDL_GetWindowSize(window_, &w, &h);
    const bool fullScreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (bounds == Rect{at.x, at.y, w, h} && fullScreen == coversScreen(bounds)) {
        return;
    }
    placeWindow(bounds);
}

void SdlBackend::present(const std::vector<Rect>& rects) {
    pointer_.flushWarp();
    if (presenter_.present(rects)) {
        framePresented_ = true;
        if (std::exchange(fullScreenAfterFirstFrame_, false)) {
            SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
        }
    }
}

// The desktop lock: the window in front with the keyboard and pointer (window_keeper.cpp), and
// natively on Wayland the pointer locked in place, the game drawing its own (pointer.cpp).
void SdlBackend::lockDesktop(bool lock) {
    keeper_.lockDesktop(window_, lock);
    pointer_.lockInPlace(lock && window_);
}

// Everything given back to the desktop as it was, and SDL closed.
void SdlBackend::destroyWindow() {
    if (!videoUp_) {
        return;
    }
    const bool soundClosed = sound_.close();
    handOvers_.reset();
    pointer_.lockInPlace(false);
    keeper_.release(window_);
    pointer_.close();
    SDL_EnableScreenSaver();
    presenter_.attach(nullptr);
    if (window_) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    pending_.clear();
    wake_.reset();
    screen_.close();
    x11_.reset();
    if (soundClosed) {
        SDL_Quit();
    } else {
        // The sound's worker is still inside SDL's audio, which must stay as it is under it.
        SDL_QuitSubSystem(SDL_WasInit(0) & ~SDL_INIT_AUDIO);
    }
    videoUp_ = false;
}

} // namespace platform
