// SPDX-License-Identifier: GPL-3.0-or-later
// Types keys and moves the pointer on a Wayland desktop, as a person would, through the
// compositor's virtual keyboard and virtual pointer. The keyboard carries the ordinary US
// layout, so a program reads the same keys as from a real keyboard.
//
//   wl_input COMMAND...   run in order, each delivered before the next:
//     key NAME[+NAME...]  press the keys (xkb names: a, Return, F4, Alt_L+Tab), release in reverse
//     move X Y            pointer to (X, Y) on the desktop
//     rel DX DY           pointer by (DX, DY)
//     click               left button pressed and released
//     sleep MS
#include "virtual-keyboard-unstable-v1-client-protocol.h"
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

#include <linux/input-event-codes.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <sys/mman.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

struct Desktop {
    wl_seat* seat = nullptr;
    wl_output* output = nullptr;
    zwp_virtual_keyboard_manager_v1* keyboards = nullptr;
    zwlr_virtual_pointer_manager_v1* pointers = nullptr;
    int width = 0;
    int height = 0;
};

void onMode(void* data, wl_output*, uint32_t flags, int32_t width, int32_t height, int32_t) {
    auto* desktop = static_cast<Desktop*>(data);
    if (flags & WL_OUTPUT_MODE_CURRENT) {
        desktop->width = width;
        desktop->height = height;
    }
}
void onGeometry(void*, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t, const char*, const char*, int32_t) {}
void onDone(void*, wl_output*) {}
void onScale(void*, wl_output*, int32_t) {}
const wl_output_listener outputListener{onGeometry, onMode, onDone, onScale, nullptr, nullptr};  // bound at version 1

void onGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
    auto* desktop = static_cast<Desktop*>(data);
    const std::string_view is(interface);
    if (is == wl_seat_interface.name && !desktop->seat) {
        desktop->seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    } else if (is == wl_output_interface.name && !desktop->output) {
        desktop->output = static_cast<wl_output*>(wl_registry_bind(registry, name, &wl_output_interface, 1));
        wl_output_add_listener(desktop->output, &outputListener, desktop);
    } else if (is == zwp_virtual_keyboard_manager_v1_interface.name) {
        desktop->keyboards = static_cast<zwp_virtual_keyboard_manager_v1*>(
            wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1));
    } else if (is == zwlr_virtual_pointer_manager_v1_interface.name) {
        desktop->pointers = static_cast<zwlr_virtual_pointer_manager_v1*>(
            wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
    }
}
void onGlobalRemove(void*, wl_registry*, uint32_t) {}
const wl_registry_listener registryListener{onGlobal, onGlobalRemove};

uint32_t now() {
    using namespace std::chrono;
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

[[noreturn]] void fail(const std::string& message) {
    std::fprintf(stderr, "wl_input: %s\n", message.c_str());
    std::exit(2);
}

class Keyboard {
public:
    Keyboard(zwp_virtual_keyboard_manager_v1* manager, wl_seat* seat) {
        context_ = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
        const xkb_rule_names names{"evdev", "pc105", "us", "", ""};
        keymap_ = xkb_keymap_new_from_names(context_, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
        if (!keymap_) {
            fail("cannot compile the US keymap");
        }
        state_ = xkb_state_new(keymap_);
        keyboard_ = zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(manager, seat);
        char* text = xkb_keymap_get_as_string(keymap_, XKB_KEYMAP_FORMAT_TEXT_V1);
        const size_t size = std::strlen(text) + 1;
        const int fd = memfd_create("keymap", MFD_CLOEXEC);
        if (fd < 0 || write(fd, text, size) != static_cast<ssize_t>(size)) {
            fail("cannot hand the keymap over");
        }
        zwp_virtual_keyboard_v1_keymap(keyboard_, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd, static_cast<uint32_t>(size));
        close(fd);
        std::free(text);
    }

    // Keys typed in the first moments of a new keyboard get lost on their way to the program
    // (the desktop switches keymaps meanwhile): first a key no program uses, then a pause.
    void settle(wl_display* display) {
        const xkb_keycode_t unused = keycodeFor("XF86Calculator");
        press(unused, true);
        press(unused, false);
        wl_display_roundtrip(display);
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }

    // The key whose first level gives the named symbol.
    xkb_keycode_t keycodeFor(const std::string& name) const {
        const xkb_keysym_t wanted = xkb_keysym_from_name(name.c_str(), XKB_KEYSYM_CASE_INSENSITIVE);
        if (wanted == XKB_KEY_NoSymbol) {
            fail("no key named " + name);
        }
        for (xkb_keycode_t code = xkb_keymap_min_keycode(keymap_); code <= xkb_keymap_max_keycode(keymap_); ++code) {
            const xkb_keysym_t* syms = nullptr;
            if (xkb_keymap_key_get_syms_by_level(keymap_, code, 0, 0, &syms) > 0 && syms[0] == wanted) {
                return code;
            }
        }
        fail("no key gives " + name);
    }

    void press(xkb_keycode_t code, bool down) {
        zwp_virtual_keyboard_v1_key(keyboard_, now(), code - 8,
                                    down ? WL_KEYBOARD_KEY_STATE_PRESSED : WL_KEYBOARD_KEY_STATE_RELEASED);
        xkb_state_update_key(state_, code, down ? XKB_KEY_DOWN : XKB_KEY_UP);
        zwp_virtual_keyboard_v1_modifiers(keyboard_, xkb_state_serialize_mods(state_, XKB_STATE_MODS_DEPRESSED),
                                          xkb_state_serialize_mods(state_, XKB_STATE_MODS_LATCHED),
                                          xkb_state_serialize_mods(state_, XKB_STATE_MODS_LOCKED),
                                          xkb_state_serialize_layout(state_, XKB_STATE_LAYOUT_EFFECTIVE));
    }

private:
    xkb_context* context_ = nullptr;
    xkb_keymap* keymap_ = nullptr;
    xkb_state* state_ = nullptr;
    zwp_virtual_keyboard_v1* keyboard_ = nullptr;
};

std::vector<std::string> split(const std::string& text, char by) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t at; (at = text.find(by, start)) != std::string::npos; start = at + 1) {
        parts.push_back(text.substr(start, at - start));
    }
    parts.push_back(text.substr(start));
    return parts;
}

} // namespace

int main(int argc, char** argv) {
    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        fail("no Wayland display");
    }
    Desktop desktop;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registryListener, &desktop);
    wl_display_roundtrip(display);
    wl_display_roundtrip(display);
    if (!desktop.seat || !desktop.keyboards || !desktop.pointers) {
        fail("the desktop offers no virtual keyboard and pointer");
    }
    // A keyboard only when keys are typed: each new one hands the desktop a keymap to compile.
    const std::vector<std::string> args(argv + 1, argv + argc);
    std::optional<Keyboard> keyboard;
    if (std::ranges::any_of(args, [](const std::string& a) { return a == "key"; })) {
        keyboard.emplace(desktop.keyboards, desktop.seat);
        keyboard->settle(display);
    }
    zwlr_virtual_pointer_v1* pointer = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(desktop.pointers, desktop.seat);
    wl_display_roundtrip(display);

    const auto number = [&](size_t i) {
        if (i >= args.size()) {
            fail("a number is missing after " + args[i - 1]);
        }
        return std::atoi(args[i].c_str());
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& command = args[i];
        if (command == "key" && i + 1 < args.size()) {
            std::vector<xkb_keycode_t> codes;
            for (const std::string& name : split(args[++i], '+')) {
                codes.push_back(keyboard->keycodeFor(name));
            }
            for (xkb_keycode_t code : codes) {
                keyboard->press(code, true);
            }
            for (auto it = codes.rbegin(); it != codes.rend(); ++it) {
                keyboard->press(*it, false);
            }
        } else if (command == "move") {
            const int x = number(i + 1);
            const int y = number(i + 2);
            i += 2;
            zwlr_virtual_pointer_v1_motion_absolute(pointer, now(), static_cast<uint32_t>(x), static_cast<uint32_t>(y),
                                                    static_cast<uint32_t>(desktop.width),
                                                    static_cast<uint32_t>(desktop.height));
            zwlr_virtual_pointer_v1_frame(pointer);
        } else if (command == "rel") {
            const int dx = number(i + 1);
            const int dy = number(i + 2);
            i += 2;
            zwlr_virtual_pointer_v1_motion(pointer, now(), wl_fixed_from_int(dx), wl_fixed_from_int(dy));
            zwlr_virtual_pointer_v1_frame(pointer);
        } else if (command == "click") {
            for (uint32_t state : {WL_POINTER_BUTTON_STATE_PRESSED, WL_POINTER_BUTTON_STATE_RELEASED}) {
                zwlr_virtual_pointer_v1_button(pointer, now(), BTN_LEFT, state);
                zwlr_virtual_pointer_v1_frame(pointer);
                wl_display_roundtrip(display);
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        } else if (command == "sleep") {
            std::this_thread::sleep_for(std::chrono::milliseconds(number(++i)));
        } else {
            fail("unknown command " + command);
        }
        wl_display_roundtrip(display);
    }
    zwlr_virtual_pointer_v1_destroy(pointer);
    wl_display_roundtrip(display);
    wl_display_disconnect(display);
    return 0;
}
