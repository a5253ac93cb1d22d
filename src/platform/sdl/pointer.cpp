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
    if (!videoUp_ || relative_ || pointer_ == desktopPointer_) {
        return;
    }
    // Natively on Wayland the desktop refuses to move its pointer: there it is locked while the
    // game owns the desktop, and the game's own pointer is drawn (lockDesktopPointer).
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
    animation_.stop();
    if (pointer && videoUp_ && !pointer->steps.empty()) {
        for (const PointerImage& image : pointer->images) {
            pointerFrames_.push_back(makeCursor(image));
        }
        const bool usable = std::ranges::all_of(pointer->steps, [this](const AnimatedPointer::Step& step) {
            return step.image < pointerFrames_.size() && pointerFrames_[step.image];
        });
        if (usable) {
            animation_.start(std::move(pointer), ticks());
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
    if (animation_.running()) {
        wanted = pointerFrames_[animation_.image()];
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
    if (animation_.advance(now)) {
        updatePointerShape();
        pointerRedrawDue_ = relative_;
    }
}

// A blocking sleep handles no events, yet on X11 the animated pointer keeps stepping: each frame
// is an X cursor, and setting one takes effect at once, without the event loop. Elsewhere the
// pointer waits with the game.
void SdlBackend::sleepAnimatingPointer(uint32_t ms) {
    const char* driver = videoUp_ ? SDL_GetCurrentVideoDriver() : nullptr;
    if (!animation_.running() || !driver || std::strcmp(driver, "x11") != 0) {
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
    return animation_.msToNextStep(now);
}

// Natively on Wayland the desktop's pointer cannot be moved, so while the game owns the desktop
// it is locked (relative mode) and the game moves and draws its own.
void SdlBackend::lockDesktopPointer(bool lock) {
    const bool wanted = lock && nativeWayland_ && window_;
    if (wanted == relative_) {
        return;
    }
    relative_ = wanted && SDL_SetRelativeMouseMode(SDL_TRUE) == 0;
    if (!wanted) {
        SDL_SetRelativeMouseMode(SDL_FALSE);
    }
    warpPending_ = false;
    desktopPointer_ = pointer_;
}

// The player's motion while the desktop's pointer is locked: our pointer goes on from wherever it
// is, the program's last move included, and stays on the screen.
void SdlBackend::pointerMovedBy(int dx, int dy) {
    const Size screen = screenSize();
    Point p{pointer_.x + dx, pointer_.y + dy};
    if (screen.width > 0 && screen.height > 0) {
        p.x = std::clamp(p.x, 0, screen.width - 1);
        p.y = std::clamp(p.y, 0, screen.height - 1);
    }
    pointerMovedTo(p);
    desktopPointer_ = pointer_;
}

std::optional<DrawnPointer> SdlBackend::drawnPointer() {
    if (!relative_ || showCount_ < 0) {
        return std::nullopt;
    }
    return animation_.drawnAt(pointer_, handArea_);
}

} // namespace platform
