// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sdl/sdl_backend.h"

#include "platform/sdl/key_map.h"
#include "platform/sdl/signals.h"

#include <algorithm>
#include <climits>

namespace platform {
namespace {

// Without the video subsystem or the wake thread nothing ends the wait on a signal: the sleep is cut
// into slices of at most this long to look for one.
constexpr uint32_t signalCheckMs = 100;

} // namespace

// Work due on every pass of the event functions: signals, the look at the focus after a quick
// loss, monitor changes, the pointer animation.
void SdlBackend::housekeeping() {
    pointer_.flushWarp();
    while (takeTerminationSignal()) {
        pending_.push_back(Event{.type = Event::Type::End});
    }
    if (keeper_.focusLostMeanwhile(window_)) {
        pending_.push_back(Event{.type = Event::Type::Deactivate});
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
    pointer_.advanceAnimation(ticks());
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
        if (pointer_.takeRedrawDue() || !pending_.empty()) {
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
        uint32_t slice = std::min(timeoutMs - waited, pointer_.msToLatestStep(now));
        slice = std::min(slice, keeper_.msToFocusRecheck().value_or(slice));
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

// Monitors came, went or changed mode: the program hears of it when the primary monitor's place or
// size is not what it was.
void SdlBackend::screenMayHaveChanged() {
    if (screen_.reread()) {
        pending_.push_back(Event{.type = Event::Type::ScreenChange});
    }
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
        // Not sent for a closed window (openVideo): natively on Wayland it says the display's
        // connection is gone.
        pending_.push_back(Event{.type = Event::Type::End});
        break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            pending_.push_back(Event{.type = Event::Type::Expose});
            break;
        case SDL_WINDOWEVENT_CLOSE:
            pending_.push_back(Event{.type = Event::Type::CloseRequest});
            break;
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
            screenMayHaveChanged();
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            keeper_.focusGained();
            pending_.push_back(Event{.type = Event::Type::Activate});
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            if (keeper_.focusLossCounts(window_)) {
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
        if (const uint16_t key = virtualKeyFor(e.key.keysym.sym, e.key.keysym.scancode, e.key.keysym.mod)) {
            pending_.push_back(Event{.type = Event::Type::KeyDown, .key = key, .alt = (e.key.keysym.mod & KMOD_ALT) != 0});
        }
        break;
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        pointer_.translate(e, window_, keeper_.locked() && window_, pending_);
        break;
    default:
        break;
    }
}

} // namespace platform
