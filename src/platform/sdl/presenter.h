// SPDX-License-Identifier: GPL-3.0-or-later
// Presenting the frame the toolkit composes: the window's own surface, a shadow frame converted at
// each present where that surface is not 32-bit xRGB, or our own frames on a Wayland desktop,
// where SDL has no window surface.
#pragma once

#include "platform/platform.h"
#include "platform/sdl/wayland_frames.h"

#include <SDL.h>

#include <memory>
#include <vector>

namespace platform {

class Presenter {
public:
    // Presents into this window from now on; null: into none.
    void attach(SDL_Window* window);
    // The frame to compose into; valid until the next present or a change of the window's size.
    FrameBuffer frame();
    // Shows the given rectangles of the frame; true when something reached the screen.
    bool present(const std::vector<Rect>& rects);
    // The window changed its size: the surface is asked for again.
    void resized() { surface_ = nullptr; }

private:
    bool composesInShadow() const;

    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    std::vector<uint32_t> shadow_;
    std::unique_ptr<WaylandFrames> wayland_;
};

} // namespace platform
