// SPDX-License-Identifier: GPL-3.0-or-later
// Presenting on a Wayland desktop: two frames in shared memory (wl_shm), attached in turn to
// the window's own surface. SDL has no window surface there; this costs what the X11 path costs.
#pragma once

#include "platform/platform.h"

#include <SDL.h>

#include <array>
#include <memory>
#include <vector>

struct wl_buffer;
struct wl_display;
struct wl_event_queue;
struct wl_shm;
struct wl_surface;

namespace platform {

class WaylandFrames {
public:
    // nullptr when the window is not on a Wayland display or the desktop offers no shared memory.
    static std::unique_ptr<WaylandFrames> forWindow(SDL_Window* window);
    ~WaylandFrames();
    WaylandFrames(const WaylandFrames&) = delete;
    WaylandFrames& operator=(const WaylandFrames&) = delete;

    // The frame to compose into, of the window's size in device pixels. It holds everything
    // presented so far; the same frame is handed out until the next present.
    FrameBuffer frame();
    // Shows the frame, the given rectangles marked as changed.
    void present(const std::vector<Rect>& rects);

    // Called from the desktop's event dispatch.
    void released(wl_buffer* buffer);

private:
    struct Frame {
        wl_buffer* buffer = nullptr;
        uint32_t* pixels = nullptr;
        bool busy = false;          // the desktop still reads it
        std::vector<Rect> missing;  // changed since it was last shown, to copy from the newest
    };

    WaylandFrames(SDL_Window* window, wl_display* display, wl_surface* surface);
    bool bindSharedMemory();
    bool allocate(Size size);
    void release();
    int pickFrame();
    void waitForRelease(uint32_t timeoutMs);
    void bringUpToDate(Frame& frame);

    SDL_Window* window_;
    wl_display* display_;
    wl_surface* surface_;
    wl_event_queue* queue_ = nullptr;
    wl_shm* shm_ = nullptr;
    void* memory_ = nullptr;
    size_t memorySize_ = 0;
    Size size_;
    std::array<Frame, 2> frames_;
    int current_ = -1;  // handed out, not yet presented
    int newest_ = -1;   // presented last
};

} // namespace platform
