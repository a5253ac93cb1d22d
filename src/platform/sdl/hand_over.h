// SPDX-License-Identifier: GPL-3.0-or-later
// A later start on the game's desktop asks the running game to come to the front: the guard's thread
// queues the request's activation token and wakes the event loop with an SDL event of its own type,
// which the loop answers on the game's thread.
#pragma once

#include "platform/instance_guard.h"

#include <SDL.h>

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

namespace platform {

class HandOvers {
public:
    // SDL's event queue must be up. Listens until the guard goes.
    explicit HandOvers(InstanceGuard& guard);
    ~HandOvers();
    HandOvers(const HandOvers&) = delete;
    HandOvers& operator=(const HandOvers&) = delete;

    // For one of our events: the token of the latest request (possibly empty). Nothing otherwise.
    std::optional<std::string> take(const SDL_Event& event);

private:
    InstanceGuard& guard_;
    uint32_t eventType_ = 0;
    std::mutex mutex_;
    std::optional<std::string> latest_;
};

} // namespace platform
