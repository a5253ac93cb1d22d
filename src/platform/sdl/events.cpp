// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sdl/sdl_backend.h"

#include "platform/sdl/key_map.h"
#include "platform/sdl/signals.h"

#include <algorithm>

namespace platform {
namespace {

// Without the video subsystem or the wake thread nothing ends the wait on a signal: the sleep is cut
// into slices of at most this long to look for one.
constexpr uint32_t signalCheckMs = 100;

// How long after Alt+F4 a close request from the desktop is taken to be its doing.
constexpr uint32_t altF4GraceMs = 500;

std::optional<MouseButton> buttonFor(uint8_t sdlButton) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT: return MouseButton::Left;
    case SDL_BUTTON_RIGHT: return MouseButton::Right;
    case SDL_BUTTON_MIDDLE: return MouseButton::Middle;
    default: return std::nullopt;
    }
}

} // namespace

// Work due on every pass of the event functions: signals, monitor changes, the pointer
// animation.
void SdlBackend::housekeeping() {
    flushPointerWarp();
    while (takeTerminationSignal()) {
        pending_.push_back(Event{.type = Event::Type::Close});
    }
    // The desktop's connection is read when the wake thread saw data on it, or when a request made
    // since read events along with its reply; not at every pass, which cost a system call each.
    const bool desktopSent = !wake_ || wake_->descriptorReady() || (x11_ && x11_->eventsQueued());
    if (x11_ && desktopSent && x11_->takeChange()) {
        screenMayHaveChanged();
    }
    if (wake_) {
        wake_->rearm();
    }
    advanceAnimation(ticks());
}

bool SdlBackend::pollEvent(Event& event) {
    housekeeping();
    SDL_Event sdlEvent;
    while (pending_.empty() && videoUp_ && SDL_PollEvent(&sdlEvent)) {
        translate(sdlEvent);
    }
    if (pending_.empty()) {
        return false;
    }
    event = pending_.front();
    pending_.pop_front();
    return true;
}

void SdlBackend::waitEvent(uint32_t timeoutMs) {
    const uint32_t start = ticks();
    for (;;) {
        housekeeping();
        if (!pending_.empty() || pointerRedrawDue_) {
            pointerRedrawDue_ = false;
            return;
        }
        const uint32_t now = ticks();
        const uint32_t waited = now - start;
        if (waited >= timeoutMs) {
            return;
        }
        if (framePresented_ && !soundWarmedUp_) {
            // Idle time after the first frame: the audio driver loads here, off the game's thread, rather
            // than at start-up or at the first sound.
            soundWarmedUp_ = true;
            sound_.warmUp();
            continue;
        }
        // Signals and the desktop's monitor changes wake the wait through the wake thread.
        uint32_t slice = std::min(timeoutMs - waited, animation_.msToLatestStep(now));
        if (!videoUp_) {
            SDL_Delay(std::min(slice, signalCheckMs));
            continue;
        }
        if (!wake_) {
            slice = std::min(slice, signalCheckMs);
        }
        SDL_Event sdlEvent;
        if (SDL_WaitEventTimeout(&sdlEvent, static_cast<int>(std::min<uint32_t>(slice, INT32_MAX)))) {
            translate(sdlEvent);
        }
    }
}

bool SdlBackend::closeRequestFromAltF4() {
    return locked_ && (altF4Down_ || ticks() - altF4At_ < altF4GraceMs);
}

void SdlBackend::translate(const SDL_Event& e) {
    if (handOvers_) {
        if (const std::optional<std::string> token = handOvers_->take(e)) {
            comeToFront(*token);
            return;
        }
    }
    switch (e.type) {
    case SDL_QUIT:
        if (!closeRequestFromAltF4()) {
            pending_.push_back(Event{.type = Event::Type::Close});
        }
        break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            pending_.push_back(Event{.type = Event::Type::Expose});
            break;
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
            screenMayHaveChanged();
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            minimisedByUs_ = false;
            pending_.push_back(Event{.type = Event::Type::Activate});
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // Our own minimising moves the focus away too; that is no other program's doing.
            if (!focusLossIsOurs() && !focusRefusedAfterBringBack()) {
                pending_.push_back(Event{.type = Event::Type::Deactivate});
            }
            break;
        default:
            break;
        }
        break;
    case SDL_DISPLAYEVENT:
        screenMayHaveChanged();
        break;
    case SDL_KEYDOWN:
        if (e.key.keysym.sym == SDLK_F4 && (e.key.keysym.mod & KMOD_ALT)) {
            altF4Down_ = true;
            altF4At_ = ticks();
        }
        if (const uint16_t key = virtualKeyFor(e.key.keysym.sym, e.key.keysym.scancode, e.key.keysym.mod)) {
            pending_.push_back(Event{.type = Event::Type::KeyDown, .key = key, .alt = (e.key.keysym.mod & KMOD_ALT) != 0});
        }
        break;
    case SDL_KEYUP:
        if (e.key.keysym.sym == SDLK_F4 && altF4Down_) {
            altF4Down_ = false;
            altF4At_ = ticks();
        }
        break;
    case SDL_MOUSEMOTION:
        if (!touch_.takeMouse(e, relative_)) {
            break;  // a finger's echo: taken from its finger event below
        }
        if (locked_ && !relative_ && e.motion.which != SDL_TOUCH_MOUSEID) {
            // SDL locks only a pointer that was there when the lock was taken: a mouse that came
            // later (plugged in during the game, mutter's remote desktop) is locked at its first move.
            lockDesktopPointer(true);
        }
        flushPointerWarp();  // a move of the program's own comes first
        if (relative_) {
            pointerMovedBy(e.motion.xrel, e.motion.yrel);
        } else {
            pointerMovedTo(fromWindow(e.motion.x, e.motion.y));
            desktopPointer_ = pointer_;
        }
        pending_.push_back(Event{.type = Event::Type::PointerMove, .x = pointer_.x, .y = pointer_.y});
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (!touch_.takeMouse(e, relative_)) {
            break;
        }
        if (const auto button = buttonFor(e.button.button)) {
            // With the desktop's pointer locked, SDL's own idea of its place is not ours.
            const Point at = relative_ ? pointer_ : fromWindow(e.button.x, e.button.y);
            pending_.push_back(Event{.type = e.type == SDL_MOUSEBUTTONDOWN ? Event::Type::ButtonDown
                                                                            : Event::Type::ButtonUp,
                                     .x = at.x,
                                     .y = at.y,
                                     .button = *button});
        }
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        touched(e.tfinger);
        break;
    default:
        break;
    }
}

// A finger: the toolkit decides what it does and moves the game's pointer. On X11 and through
// Xwayland the X server has moved its pointer to the finger already, so no warp follows it.
void SdlBackend::touched(const SDL_TouchFingerEvent& finger) {
    if (!window_) {
        return;
    }
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    if (auto event = touch_.finger(finger, w, h)) {
        const Point at = fromWindow(event->x, event->y);
        event->x = at.x;
        event->y = at.y;
        if (!relative_) {
            desktopPointer_ = at;
        }
        pending_.push_back(*event);
    }
}

// The focus leaves when we minimise; it comes back on restore, or soon after where the desktop
// restores asynchronously.
bool SdlBackend::focusLossIsOurs() {
    constexpr uint32_t restoreGraceMs = 1000;
    if (!minimisedByUs_ || !window_) {
        return false;
    }
    if (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED || ticks() - minimisedAt_ < restoreGraceMs) {
        return true;
    }
    minimisedByUs_ = false;
    return false;
}

// A desktop that takes the focus away again straight after our bring-back (weston through
// Xwayland when it has no keyboard) would have us bring the window back for ever; the window is
// in front and full screen, so that loss is let pass.
bool SdlBackend::focusRefusedAfterBringBack() {
    constexpr uint32_t refusalMs = 500;
    return broughtBack_ && ticks() - broughtBackAt_ < refusalMs;
}

} // namespace platform
