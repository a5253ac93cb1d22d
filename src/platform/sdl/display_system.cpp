// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sdl/display_system.h"

#include <SDL.h>

#include <string_view>

namespace platform {

DisplaySystem displaySystemInUse() {
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string_view name = driver ? driver : "";
    if (name == "x11") {
        return DisplaySystem::X11;
    }
    if (name == "wayland") {
        return DisplaySystem::Wayland;
    }
    return DisplaySystem::Other;
}

} // namespace platform
