// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sdl/wayland_frames.h"

#include <SDL_syswm.h>
#include <wayland-client.h>

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string_view>
#include <sys/mman.h>
#include <unistd.h>

namespace platform {
namespace {

// More changed rectangles than this are copied forward as their union.
constexpr size_t maxMissingRects = 16;
// How long a present waits for the desktop to hand a frame back before drawing over one anyway.
constexpr uint32_t releaseWaitMs = 250;

void onGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
    auto** shm = static_cast<wl_shm**>(data);
    if (!*shm && std::string_view(interface) == wl_shm_interface.name) {
        *shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
    }
}

void onGlobalRemove(void*, wl_registry*, uint32_t) {}

const wl_registry_listener registryListener{onGlobal, onGlobalRemove};

void onRelease(void* data, wl_buffer* buffer) {
    static_cast<WaylandFrames*>(data)->released(buffer);
}

const wl_buffer_listener bufferListener{onRelease};

void copyRect(const FrameBuffer& from, const FrameBuffer& to, const Rect& r) {
    for (int y = r.y; y < r.bottom(); ++y) {
        std::memcpy(to.row(y) + r.x, from.row(y) + r.x, static_cast<size_t>(r.width) * 4);
    }
}

} // namespace

std::unique_ptr<WaylandFrames> WaylandFrames::forWindow(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WAYLAND ||
        !info.info.wl.display || !info.info.wl.surface) {
        return nullptr;
    }
    std::unique_ptr<WaylandFrames> frames(new WaylandFrames(window, info.info.wl.display, info.info.wl.surface));
    if (!frames->bindSharedMemory()) {
        return nullptr;
    }
    return frames;
}

WaylandFrames::WaylandFrames(SDL_Window* window, wl_display* display, wl_surface* surface)
    : window_(window), display_(display), surface_(surface) {}

WaylandFrames::~WaylandFrames() {
    release();
    if (shm_) {
        wl_shm_destroy(shm_);
    }
    if (queue_) {
        wl_event_queue_destroy(queue_);
    }
}

// Our objects live on a queue of their own, so SDL's dispatch never runs our code and ours never
// runs SDL's. SDL reads the connection; we dispatch what it read for us.
bool WaylandFrames::bindSharedMemory() {
    queue_ = wl_display_create_queue(display_);
    if (!queue_) {
        return false;
    }
    auto* display = static_cast<wl_display*>(wl_proxy_create_wrapper(display_));
    if (!display) {
        return false;
    }
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(display), queue_);
    wl_registry* registry = wl_display_get_registry(display);
    wl_proxy_wrapper_destroy(display);
    if (!registry) {
        return false;
    }
    wl_registry_add_listener(registry, &registryListener, &shm_);
    wl_display_roundtrip_queue(display_, queue_);
    wl_registry_destroy(registry);
    return shm_ != nullptr;
}

void WaylandFrames::release() {
    for (Frame& frame : frames_) {
        if (frame.buffer) {
            wl_buffer_destroy(frame.buffer);
        }
        frame = Frame{};
    }
    if (memory_) {
        munmap(memory_, memorySize_);
        memory_ = nullptr;
    }
    memorySize_ = 0;
    size_ = {};
    current_ = -1;
    newest_ = -1;
}

// Both frames in one block of shared memory; the desktop maps it once.
bool WaylandFrames::allocate(Size size) {
    release();
    const size_t stride = static_cast<size_t>(size.width) * 4;
    const size_t frameBytes = stride * static_cast<size_t>(size.height);
    const size_t total = frameBytes * frames_.size();
    if (size.width <= 0 || size.height <= 0 || total > INT32_MAX) {
        return false;
    }
    const int fd = memfd_create("hennix-frames", MFD_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    if (ftruncate(fd, static_cast<off_t>(total)) != 0) {
        close(fd);
        return false;
    }
    void* memory = mmap(nullptr, total, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (memory == MAP_FAILED) {
        close(fd);
        return false;
    }
    wl_shm_pool* pool = wl_shm_create_pool(shm_, fd, static_cast<int32_t>(total));
    close(fd);
    memory_ = memory;
    memorySize_ = total;
    size_ = size;
    for (size_t i = 0; i < frames_.size(); ++i) {
        Frame& frame = frames_[i];
        frame.buffer = wl_shm_pool_create_buffer(pool, static_cast<int32_t>(frameBytes * i), size.width, size.height,
                                                 static_cast<int32_t>(stride), WL_SHM_FORMAT_XRGB8888);
        frame.pixels = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(memory) + frameBytes * i);
        wl_buffer_add_listener(frame.buffer, &bufferListener, this);
    }
    wl_shm_pool_destroy(pool);
    return true;
}

void WaylandFrames::released(wl_buffer* buffer) {
    for (Frame& frame : frames_) {
        if (frame.buffer == buffer) {
            frame.busy = false;
        }
    }
}

// Reads the connection until the desktop hands a frame back or the time is up.
void WaylandFrames::waitForRelease(uint32_t timeoutMs) {
    const uint32_t start = SDL_GetTicks();
    const auto anyFree = [this] { return std::ranges::any_of(frames_, [](const Frame& f) { return !f.busy; }); };
    while (!anyFree()) {
        const uint32_t waited = SDL_GetTicks() - start;
        if (waited >= timeoutMs) {
            return;
        }
        while (wl_display_prepare_read_queue(display_, queue_) != 0) {
            wl_display_dispatch_queue_pending(display_, queue_);
        }
        if (anyFree()) {
            wl_display_cancel_read(display_);
            return;
        }
        wl_display_flush(display_);
        pollfd fd{wl_display_get_fd(display_), POLLIN, 0};
        if (poll(&fd, 1, static_cast<int>(timeoutMs - waited)) > 0) {
            if (wl_display_read_events(display_) != 0) {
                return;  // the connection is gone; SDL reports that
            }
        } else {
            wl_display_cancel_read(display_);
        }
        wl_display_dispatch_queue_pending(display_, queue_);
    }
}

// The frame the desktop has handed back, the newest one if it has; else the other one once free.
int WaylandFrames::pickFrame() {
    wl_display_dispatch_queue_pending(display_, queue_);
    if (newest_ >= 0 && !frames_[static_cast<size_t>(newest_)].busy) {
        return newest_;
    }
    waitForRelease(releaseWaitMs);
    for (size_t i = 0; i < frames_.size(); ++i) {
        if (!frames_[i].busy) {
            return static_cast<int>(i);
        }
    }
    return newest_ >= 0 ? (newest_ + 1) % static_cast<int>(frames_.size()) : 0;
}

// Copies into the frame what changed in the newest frame since it was shown last.
void WaylandFrames::bringUpToDate(Frame& frame) {
    if (newest_ < 0 || &frame == &frames_[static_cast<size_t>(newest_)]) {
        frame.missing.clear();
        return;
    }
    const FrameBuffer from{frames_[static_cast<size_t>(newest_)].pixels, size_.width, size_.height, size_.width};
    const FrameBuffer to{frame.pixels, size_.width, size_.height, size_.width};
    for (const Rect& r : frame.missing) {
        copyRect(from, to, r);
    }
    frame.missing.clear();
}

FrameBuffer WaylandFrames::frame() {
    Size size;
    SDL_GetWindowSizeInPixels(window_, &size.width, &size.height);
    if (size != size_ && !allocate(size)) {
        return {};
    }
    if (current_ < 0) {
        current_ = pickFrame();
        bringUpToDate(frames_[static_cast<size_t>(current_)]);
    }
    return {frames_[static_cast<size_t>(current_)].pixels, size_.width, size_.height, size_.width};
}

void WaylandFrames::present(const std::vector<Rect>& rects) {
    if (current_ < 0) {
        return;
    }
    Frame& shown = frames_[static_cast<size_t>(current_)];
    const Rect whole{0, 0, size_.width, size_.height};
    const bool bufferDamage = wl_proxy_get_version(reinterpret_cast<wl_proxy*>(surface_)) >= 4;
    for (const Rect& rect : rects) {
        const Rect r = intersect(rect, whole);
        if (r.empty()) {
            continue;
        }
        if (bufferDamage) {
            wl_surface_damage_buffer(surface_, r.x, r.y, r.width, r.height);
        }
        for (Frame& other : frames_) {
            if (&other != &shown) {
                other.missing.push_back(r);
            }
        }
    }
    if (!bufferDamage) {
        wl_surface_damage(surface_, 0, 0, INT32_MAX, INT32_MAX);
    }
    for (Frame& other : frames_) {
        if (other.missing.size() > maxMissingRects) {
            Rect all;
            for (const Rect& r : other.missing) {
                all = unite(all, r);
            }
            other.missing = {all};
        }
    }
    wl_surface_attach(surface_, shown.buffer, 0, 0);
    wl_surface_commit(surface_);
    wl_display_flush(display_);
    shown.busy = true;
    newest_ = current_;
    current_ = -1;
}

} // namespace platform
