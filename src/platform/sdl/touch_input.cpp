// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sdl/touch_input.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace platform {

namespace {
// How long after a finger event a mouse event is taken for its echo.
constexpr Uint32 echoMs = 50;
} // namespace

std::optional<Event> TouchInput::finger(const SDL_TouchFingerEvent& e, int windowWidth, int windowHeight)
{
    if (windowWidth <= 0 || windowHeight <= 0)
        return std::nullopt;
    Event event;
    event.x = std::clamp(static_cast<int>(std::floor(e.x * static_cast<float>(windowWidth))), 0, windowWidth - 1);
    event.y = std::clamp(static_cast<int>(std::floor(e.y * static_cast<float>(windowHeight))), 0, windowHeight - 1);
    event.finger = static_cast<int64_t>(e.fingerId);
    lastFingerAt_ = e.timestamp;
    fingerSeen_ = true;
    const auto known = std::find(down_.begin(), down_.end(), e.fingerId);
    switch (e.type) {
    case SDL_FINGERDOWN:
        if (known == down_.end())
            down_.push_back(e.fingerId);
        touchedSinceMotion_ = true;
        event.type = Event::Type::FingerDown;
        return event;
    case SDL_FINGERMOTION:
        if (known == down_.end())
            return std::nullopt;
        event.type = Event::Type::FingerMove;
        return event;
    case SDL_FINGERUP:
        if (known == down_.end())
            return std::nullopt;
        down_.erase(known);
        event.type = Event::Type::FingerUp;
        return event;
    default:
        return std::nullopt;
    }
}

bool TouchInput::takeMouse(const SDL_Event& e, bool relative)
{
    switch (e.type) {
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID || touching() || (fingerSeen_ && e.motion.timestamp - lastFingerAt_ < echoMs))
            return false;
        if (relative && touchedSinceMotion_) {
            touchedSinceMotion_ = false;
            return false;  // the desktop's pointer coming back after a touch, from a stale place
        }
        mouseBack_ = std::exchange(touchedSinceMotion_, false);
        return true;
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.which == SDL_TOUCH_MOUSEID || touching() || e.button.button >= 32 ||
            (fingerSeen_ && e.button.timestamp - lastFingerAt_ < echoMs))
            return false;
        buttonsTaken_ |= 1u << e.button.button;
        return true;
    case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button >= 32)
            return false;
        const unsigned bit = 1u << e.button.button;
        const bool pressTaken = buttonsTaken_ & bit;
        buttonsTaken_ &= ~bit;
        return pressTaken;
    }
    default:
        return true;
    }
}

} // namespace platform
