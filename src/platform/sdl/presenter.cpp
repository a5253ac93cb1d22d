// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sdl/presenter.h"

namespace platform {
namespace {

bool isXrgb32(const SDL_Surface* surface) {
    const Uint32 format = surface->format->format;
    return format == SDL_PIXELFORMAT_XRGB8888 || format == SDL_PIXELFORMAT_ARGB8888;
}

} // namespace

void Presenter::attach(SDL_Window* window) {
    wayland_.reset();
    window_ = window;
    surface_ = nullptr;
    shadow_.clear();
    shadow_.shrink_to_fit();
    if (window_) {
        wayland_ = WaylandFrames::forWindow(window_);
    }
}

bool Presenter::composesInShadow() const {
    return surface_ && !isXrgb32(surface_);
}

FrameBuffer Presenter::frame() {
    if (!window_) {
        return {};
    }
    if (wayland_) {
        return wayland_->frame();
    }
    // SDL makes a new surface after a size change and hands back the same one otherwise.
    surface_ = SDL_GetWindowSurface(window_);
    if (!surface_) {
        return {};
    }
    if (isXrgb32(surface_)) {
        shadow_.clear();
        shadow_.shrink_to_fit();
        return {static_cast<uint32_t*>(surface_->pixels), surface_->w, surface_->h, surface_->pitch / 4};
    }
    shadow_.resize(static_cast<size_t>(surface_->w) * static_cast<size_t>(surface_->h));
    return {shadow_.data(), surface_->w, surface_->h, surface_->w};
}

bool Presenter::present(const std::vector<Rect>& rects) {
    if (wayland_) {
        wayland_->present(rects);
        return true;
    }
    if (!window_ || !surface_) {
        return false;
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
    if (update.empty()) {
        return false;
    }
    SDL_UpdateWindowSurfaceRects(window_, update.data(), static_cast<int>(update.size()));
    return true;
}

} // namespace platform
