// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sdl/wayland_activation.h"

#include <SDL_syswm.h>
#include <wayland-client.h>

#include <string_view>

namespace platform {
namespace {

// The part of xdg_activation_v1 we speak: its requests destroy (0) and activate (2). The token
// object's interface is named only, for the request that makes one, which we never send.
const wl_interface tokenInterface = {"xdg_activation_token_v1", 1, 0, nullptr, 0, nullptr};
const wl_interface* madeToken[] = {&tokenInterface};
const wl_interface* activateArguments[] = {nullptr, &wl_surface_interface};
const wl_message activationRequests[] = {
    {"destroy", "", nullptr},
    {"get_activation_token", "n", madeToken},
    {"activate", "so", activateArguments},
};
const wl_interface activationInterface = {"xdg_activation_v1", 1, 3, activationRequests, 0, nullptr};
constexpr uint32_t destroyRequest = 0;
constexpr uint32_t activateRequest = 2;

void onGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
    auto** activation = static_cast<wl_proxy**>(data);
    if (!*activation && std::string_view(interface) == activationInterface.name) {
        *activation = static_cast<wl_proxy*>(wl_registry_bind(registry, name, &activationInterface, 1));
    }
}

void onGlobalRemove(void*, wl_registry*, uint32_t) {}

const wl_registry_listener registryListener{onGlobal, onGlobalRemove};

} // namespace

bool activateWithToken(SDL_Window* window, const std::string& token) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WAYLAND || !info.info.wl.display ||
        !info.info.wl.surface) {
        return false;
    }
    wl_display* display = info.info.wl.display;
    // A queue of our own, so that SDL's dispatching never sees our objects.
    wl_event_queue* queue = wl_display_create_queue(display);
    auto* wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
    if (!queue || !wrapper) {
        if (wrapper) {
            wl_proxy_wrapper_destroy(wrapper);
        }
        if (queue) {
            wl_event_queue_destroy(queue);
        }
        return false;
    }
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper), queue);
    wl_registry* registry = wl_display_get_registry(wrapper);
    wl_proxy_wrapper_destroy(wrapper);
    wl_proxy* activation = nullptr;
    if (registry) {
        wl_registry_add_listener(registry, &registryListener, &activation);
        wl_display_roundtrip_queue(display, queue);
        wl_registry_destroy(registry);
    }
    if (activation) {
        wl_proxy_marshal_flags(activation, activateRequest, nullptr, 1, 0, token.c_str(), info.info.wl.surface);
        wl_proxy_marshal_flags(activation, destroyRequest, nullptr, 1, WL_MARSHAL_FLAG_DESTROY);
        wl_display_flush(display);
    }
    wl_event_queue_destroy(queue);
    return activation != nullptr;
}

} // namespace platform
