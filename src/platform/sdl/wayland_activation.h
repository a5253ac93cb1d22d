// SPDX-License-Identifier: GPL-3.0-or-later
// Natively on Wayland a window comes to the front only with an activation token the compositor
// handed out for a user's action, such as the start that asked the running game to come forward.
#pragma once

#include <SDL.h>

#include <string>

namespace platform {

// Asks the compositor to activate `window` with `token` (xdg-activation). False where the window is
// not a Wayland one or the compositor has no xdg-activation.
bool activateWithToken(SDL_Window* window, const std::string& token);

} // namespace platform
