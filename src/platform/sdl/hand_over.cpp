// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sdl/hand_over.h"

#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/wayland_activation.h"

#include <utility>

namespace platform {

HandOvers::HandOvers(InstanceGuard& guard) : guard_(guard), eventType_(SDL_RegisterEvents(1)) {
    if (eventType_ == static_cast<uint32_t>(-1)) {
        return;
    }
    guard.listen([this](const std::string& token) {
        {
            std::lock_guard lock(mutex_);
            latest_ = token;
        }
        SDL_Event event{};
        event.type = eventType_;
        SDL_PushEvent(&event);
    });
}

HandOvers::~HandOvers() {
    guard_.stopListening();
}

std::optional<std::string> HandOvers::take(const SDL_Event& event) {
    if (event.type != eventType_ || eventType_ == static_cast<uint32_t>(-1)) {
        return std::nullopt;
    }
    std::lock_guard lock(mutex_);
    return std::exchange(latest_, std::nullopt);
}

void SdlBackend::listenForHandOvers(InstanceGuard* guard) {
    if (guard && videoUp_) {
        handOvers_ = std::make_unique<HandOvers>(*guard);
    }
}

// As the bring-back does: out of the minimised state, raised and asking for the focus. Natively on
// Wayland the later start's token is what lets the compositor grant that (mutter grants nothing
// without one).
void SdlBackend::comeToFront(const std::string& token) {
    if (!window_) {
        return;
    }
    restoreWindow();
    if (display_ == DisplaySystem::Wayland && !token.empty()) {
        activateWithToken(window_, token);
    }
}

} // namespace platform
