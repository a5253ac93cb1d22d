// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sdl/pointer.h"

#include "platform/sdl/screen.h"
#include "platform/sdl/x11_desktop.h"

#include <algorithm>
#include <utility>

namespace platform {
namespace {

uint32_t ticksNow() {
    return static_cast<uint32_t>(SDL_GetTicks64());
}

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

std::optional<MouseButton> buttonFor(uint8_t sdlButton) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT: return MouseButton::Left;
    case SDL_BUTTON_RIGHT: return MouseButton::Right;
    case SDL_BUTTON_MIDDLE: return MouseButton::Middle;
    default: return std::nullopt;
    }
}

} // namespace

Pointer::Pointer(Screen& screen, DisplaySystem display, X11Desktop* x11) : screen_(screen), display_(display), x11_(x11) {
    int x = 0;
    int y = 0;
    SDL_GetGlobalMouseState(&x, &y);
    const Rect on = screen_.rect();
    pointer_ = {x - on.x, y - on.y};
    desktopPointer_ = pointer_;
}

Pointer::~Pointer() {
    close();
}

void Pointer::movedTo(Point p) {
    pointer_ = p;
}

void Pointer::moveTo(Point p) {
    movedTo(holdOnScreen(p, screen_.size()));
    warpPending_ = open_;
}

void Pointer::flushWarp() {
    if (!warpPending_) {
        return;
    }
    warpPending_ = false;
    if (!open_ || relative_ || pointer_ == desktopPointer_) {
        return;
    }
    // Natively on Wayland the desktop refuses to move its pointer: there it is locked while the
    // game owns the desktop, and the game's own pointer is drawn (lockInPlace).
    const Point at = screen_.toDesktop(pointer_);
    SDL_WarpMouseGlobal(at.x, at.y);
    desktopPointer_ = pointer_;
}

int Pointer::show(bool show) {
    showCount_ += show ? 1 : -1;
    if (open_) {
        SDL_ShowCursor(showCount_ >= 0 ? SDL_ENABLE : SDL_DISABLE);
    }
    return showCount_;
}

void Pointer::setShape(PointerShape shape) {
    shape_ = shape;
    updateShape();
}

void Pointer::freeAnimationFrames() {
    if (shownCursor_ && std::ranges::find(animationFrames_, shownCursor_) != animationFrames_.end()) {
        SDL_SetCursor(arrow_ ? arrow_ : SDL_GetDefaultCursor());
        shownCursor_ = nullptr;
    }
    for (SDL_Cursor* cursor : animationFrames_) {
        if (cursor) {
            SDL_FreeCursor(cursor);
        }
    }
    animationFrames_.clear();
}

void Pointer::setAnimated(std::shared_ptr<const AnimatedPointer> pointer) {
    freeAnimationFrames();
    animation_.stop();
    if (pointer && open_ && !pointer->steps.empty()) {
        for (const PointerImage& image : pointer->images) {
            animationFrames_.push_back(makeCursor(image));
        }
        const bool usable = std::ranges::all_of(pointer->steps, [this](const AnimatedPointer::Step& step) {
            return step.image < animationFrames_.size() && animationFrames_[step.image];
        });
        if (usable) {
            animation_.start(std::move(pointer), ticksNow());
        } else {
            freeAnimationFrames();
        }
    }
    updateShape();
}

// The animated pointer shows everywhere; without one, the shape the program chose.
void Pointer::updateShape() {
    if (!open_) {
        return;
    }
    SDL_Cursor* wanted = nullptr;
    if (animation_.running()) {
        wanted = animationFrames_[animation_.image()];
    } else if (shape_ == PointerShape::Hand) {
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

void Pointer::advanceAnimation(uint32_t now) {
    if (animation_.advance(now)) {
        updateShape();
        redrawDue_ = relative_;
    }
}

bool Pointer::takeRedrawDue() {
    return std::exchange(redrawDue_, false);
}

// A blocking sleep handles no events, yet on X11 the animated pointer keeps stepping: each frame
// is an X cursor, and setting one takes effect at once, without the event loop. Elsewhere the
// pointer waits with the game.
void Pointer::sleep(uint32_t ms) {
    if (!animation_.running() || !open_ || display_ != DisplaySystem::X11) {
        SDL_Delay(ms);
        return;
    }
    const uint32_t start = ticksNow();
    for (uint32_t waited = 0; waited < ms; waited = ticksNow() - start) {
        const uint32_t now = ticksNow();
        advanceAnimation(now);
        SDL_Delay(std::min(ms - waited, std::max<uint32_t>(animation_.msToNextStep(now), 1)));
    }
}

void Pointer::lockInPlace(bool lock) {
    const bool wanted = lock && open_ && display_ == DisplaySystem::Wayland;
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
void Pointer::movedBy(int dx, int dy) {
    movedTo(holdOnScreen({pointer_.x + dx, pointer_.y + dy}, screen_.size()));
    desktopPointer_ = pointer_;
}

void Pointer::translate(const SDL_Event& e, SDL_Window* window, bool desktopLocked, std::deque<Event>& out) {
    switch (e.type) {
    case SDL_MOUSEMOTION:
        if (!touch_.takeMouse(e, relative_)) {
            break;  // a finger's echo: taken from its finger event below
        }
        if (desktopLocked && !relative_ && e.motion.which != SDL_TOUCH_MOUSEID) {
            // SDL locks only a pointer that was there when the lock was taken: a mouse that came
            // later (plugged in during the game, mutter's remote desktop) is locked at its first move.
            lockInPlace(true);
        }
        flushWarp();  // a move of the program's own comes first
        if (relative_) {
            movedBy(e.motion.xrel, e.motion.yrel);
        } else if (touch_.mouseBack() && x11_) {
            // The mouse back after a touch, from where the desktop's pointer was: through Xwayland
            // that is where the mouse left it, not where the finger left ours. Ours stays, and the
            // desktop's is put there, so the mouse goes on from the finger with no jump. Not at
            // the lift: mutter takes the pointer's focus from the window at a touch and gives it
            // back at this move, and Xwayland passes no warp on to the desktop without it.
            x11_->putPointer(screen_.toDesktop(pointer_));
            desktopPointer_ = pointer_;
        } else {
            movedTo(screen_.fromWindow(window, e.motion.x, e.motion.y));
            desktopPointer_ = pointer_;
        }
        out.push_back(Event{.type = Event::Type::PointerMove, .x = pointer_.x, .y = pointer_.y});
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (!touch_.takeMouse(e, relative_)) {
            break;
        }
        if (const auto button = buttonFor(e.button.button)) {
            // With the desktop's pointer locked, SDL's own idea of its place is not ours.
            const Point at = relative_ ? pointer_ : screen_.fromWindow(window, e.button.x, e.button.y);
            out.push_back(Event{.type = e.type == SDL_MOUSEBUTTONDOWN ? Event::Type::ButtonDown : Event::Type::ButtonUp,
                                .x = at.x,
                                .y = at.y,
                                .button = *button});
        }
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        touched(e.tfinger, window, out);
        break;
    default:
        break;
    }
}

// A finger: the toolkit decides what it does and moves the game's pointer. On X11 and through
// Xwayland the X server has moved its pointer to the finger already, so no warp follows it.
void Pointer::touched(const SDL_TouchFingerEvent& finger, SDL_Window* window, std::deque<Event>& out) {
    if (!window) {
        return;
    }
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    if (auto event = touch_.finger(finger, w, h)) {
        const Point at = screen_.fromWindow(window, event->x, event->y);
        event->x = at.x;
        event->y = at.y;
        if (!relative_) {
            desktopPointer_ = at;
        }
        out.push_back(*event);
    }
}

std::optional<DrawnPointer> Pointer::drawn() const {
    if (!relative_ || showCount_ < 0) {
        return std::nullopt;
    }
    return animation_.drawnAt(pointer_);
}

void Pointer::close() {
    if (!open_) {
        return;
    }
    lockInPlace(false);
    SDL_SetCursor(SDL_GetDefaultCursor());
    SDL_ShowCursor(SDL_ENABLE);
    freeAnimationFrames();
    for (SDL_Cursor** cursor : {&arrow_, &hand_}) {
        if (*cursor) {
            SDL_FreeCursor(*cursor);
            *cursor = nullptr;
        }
    }
    shownCursor_ = nullptr;
    open_ = false;
}

} // namespace platform
