// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sdl/sdl_backend.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace platform {
namespace {

SDL_Cursor* makeCursor(const PointerImage& image) {
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() < static_cast<size_t>(image.width) * static_cast<size_t>(image.height)) {
        return nullptr;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint32_t*>(image.pixels.data()), image.width, image.height, 32, image.width * 4,
        SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        return nullptr;
    }
    SDL_Cursor* cursor = SDL_CreateColorCursor(surface, std::clamp(image.hotX, 0, image.width - 1),
                                               std::clamp(image.hotY, 0, image.height - 1));
    SDL_FreeSurface(surface);
    return cursor;
}

} // namespace

Point SdlBackend::pointerPos() {
    return pointer_;
}

void SdlBackend::pointerMovedTo(Point p) {
    pointer_ = p;
    updatePointerShape();
}

void SdlBackend::setPointerPos(Point p) {
    const Size screen = screenSize();
    if (screen.width > 0 && screen.height > 0) {
        p.x = std::clamp(p.x, 0, screen.width - 1);
        p.y = std::clamp(p.y, 0, screen.height - 1);
    }
    pointerMovedTo(p);
    warpPending_ = videoUp_;
}

// The desktop's pointer follows the program's at the loop's next look at events, a present or a sleep,
// and only when it ends elsewhere: the motion tick moves it away and back in one handler, so that a
// pointer at rest meets the hens' new places, and each warp cost a round trip to the X server and
// the motion events it sent back.
void SdlBackend::flushPointerWarp() {
    if (!warpPending_) {
        return;
    }
    warpPending_ = false;
    if (!videoUp_ || pointer_ == desktopPointer_) {
        return;
    }
    // Where the desktop refuses to move the pointer (native Wayland), the position asked for
    // stands until the player moves it.
    const Point at = toDesktop(pointer_);
    SDL_WarpMouseGlobal(at.x, at.y);
    desktopPointer_ = pointer_;
}

int SdlBackend::showPointer(bool show) {
    showCount_ += show ? 1 : -1;
    if (videoUp_) {
        SDL_ShowCursor(showCount_ >= 0 ? SDL_ENABLE : SDL_DISABLE);
    }
    return showCount_;
}

void SdlBackend::setHandArea(const Rect& area) {
    handArea_ = area;
    updatePointerShape();
}

void SdlBackend::freePointerFrames() {
    if (shownCursor_ && std::ranges::find(pointerFrames_, shownCursor_) != pointerFrames_.end()) {
        SDL_SetCursor(arrow_ ? arrow_ : SDL_GetDefaultCursor());
        shownCursor_ = nullptr;
    }
    for (SDL_Cursor* cursor : pointerFrames_) {
        if (cursor) {
            SDL_FreeCursor(cursor);
        }
    }
    pointerFrames_.clear();
}

void SdlBackend::setAnimatedPointer(std::shared_ptr<const AnimatedPointer> pointer) {
    freePointerFrames();
    animated_.reset();
    cycleMs_ = 0;
    if (pointer && videoUp_ && !pointer->steps.empty()) {
        for (const PointerImage& image : pointer->images) {
            pointerFrames_.push_back(makeCursor(image));
        }
        const bool usable = std::ranges::all_of(pointer->steps, [this](const AnimatedPointer::Step& step) {
            return step.image < pointerFrames_.size() && pointerFrames_[step.image];
        });
        if (usable) {
            animated_ = std::move(pointer);
            for (const AnimatedPointer::Step& step : animated_->steps) {
                cycleMs_ += step.durationMs;
            }
            step_ = 0;
            stepStart_ = ticks();
        } else {
            freePointerFrames();
        }
    }
    updatePointerShape();
}

// The animated pointer shows everywhere; without one, the hand over the hand area and the arrow elsewhere.
void SdlBackend::updatePointerShape() {
    if (!videoUp_) {
        return;
    }
    SDL_Cursor* wanted = nullptr;
    if (animated_) {
        wanted = pointerFrames_[animated_->steps[step_].image];
    } else if (handArea_.contains(pointer_.x, pointer_.y)) {
        if (!hand_) {
            hand_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
        }
        wanted = hand_;
    }
    if (!wanted) {
        if (!arrow_) {
            arrow_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
        }
        wanted = arrow_ ? arrow_ : SDL_GetDefaultCursor();
    }
    if (wanted != shownCursor_) {
        SDL_SetCursor(wanted);
        shownCursor_ = wanted;
    }
}

void SdlBackend::advanceAnimation(uint32_t now) {
    if (!animated_ || cycleMs_ == 0) {
        return;
    }
    const auto& steps = animated_->steps;
    uint32_t elapsed = now - stepStart_;
    if (elapsed < steps[step_].durationMs) {
        return;
    }
    // After a long block, skip whole cycles rather than stepping through them.
    if (elapsed >= cycleMs_ + steps[step_].durationMs) {
        const uint32_t skipped = (elapsed - steps[step_].durationMs) / cycleMs_ * cycleMs_;
        stepStart_ += skipped;
        elapsed -= skipped;
    }
    while (elapsed >= steps[step_].durationMs) {
        stepStart_ += steps[step_].durationMs;
        elapsed -= steps[step_].durationMs;
        step_ = (step_ + 1) % steps.size();
    }
    updatePointerShape();
}

// A blocking sleep handles no events, yet on X11 the animated pointer keeps stepping: each frame
// is an X cursor, and setting one takes effect at once, without the event loop. Elsewhere the
// pointer waits with the game.
void SdlBackend::sleepAnimatingPointer(uint32_t ms) {
    const char* driver = videoUp_ ? SDL_GetCurrentVideoDriver() : nullptr;
    if (!animated_ || !driver || std::strcmp(driver, "x11") != 0) {
        SDL_Delay(ms);
        return;
    }
    const uint32_t start = ticks();
    for (uint32_t waited = 0; waited < ms; waited = ticks() - start) {
        const uint32_t now = ticks();
        advanceAnimation(now);
        SDL_Delay(std::min(ms - waited, std::max<uint32_t>(msToNextPointerFrame(now), 1)));
    }
}

uint32_t SdlBackend::msToNextPointerFrame(uint32_t now) const {
    if (!animated_ || cycleMs_ == 0) {
        return UINT32_MAX;
    }
    const uint32_t elapsed = now - stepStart_;
    const uint32_t duration = animated_->steps[step_].durationMs;
    return elapsed >= duration ? 0 : duration - elapsed;
}

} // namespace platform
