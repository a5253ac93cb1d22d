// SPDX-License-Identifier: GPL-3.0-or-later
// Types and moves on a headless mutter desktop, which has no keyboard or pointer of its own: a
// remote-desktop session of mutter (org.gnome.Mutter.RemoteDesktop on the session bus) adds a
// virtual keyboard and pointer. mutter ends the session, and takes its devices away, when this
// program leaves the bus. Commands, run in order:
//   key KEYSYM     presses and releases the key (an X keysym, such as 0xff0d for Return)
//   press KEYSYM   presses the key and holds it, for a shortcut such as Alt+Tab
//   release KEYSYM releases it
//   move DX DY     moves the pointer by so many pixels
//   click          presses and releases the left button
//   sleep MS       waits, the devices still plugged in
#include <gio/gio.h>
#include <linux/input-event-codes.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

constexpr const char* service = "org.gnome.Mutter.RemoteDesktop";

GDBusConnection* bus = nullptr;
std::string session;

bool call(const char* method, GVariant* arguments)
{
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_sync(bus, service, session.c_str(), "org.gnome.Mutter.RemoteDesktop.Session", method,
                                                  arguments, nullptr, G_DBUS_CALL_FLAGS_NONE, -1, nullptr, &error);
    if (!reply) {
        std::fprintf(stderr, "mutter_input: %s: %s\n", method, error->message);
        g_error_free(error);
        return false;
    }
    g_variant_unref(reply);
    return true;
}

bool keyState(unsigned keysym, bool down)
{
    return call("NotifyKeyboardKeysym", g_variant_new("(ub)", keysym, down ? TRUE : FALSE));
}

bool key(unsigned keysym) { return keyState(keysym, true) && keyState(keysym, false); }

bool click()
{
    return call("NotifyPointerButton", g_variant_new("(ib)", BTN_LEFT, TRUE)) &&
           call("NotifyPointerButton", g_variant_new("(ib)", BTN_LEFT, FALSE));
}

} // namespace

int main(int argc, char** argv)
{
    GError* error = nullptr;
    bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (!bus) {
        std::fprintf(stderr, "mutter_input: no session bus: %s\n", error->message);
        return 1;
    }
    GVariant* reply = g_dbus_connection_call_sync(bus, service, "/org/gnome/Mutter/RemoteDesktop", service, "CreateSession", nullptr,
                                                  G_VARIANT_TYPE("(o)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, &error);
    if (!reply) {
        std::fprintf(stderr, "mutter_input: no remote-desktop session: %s\n", error->message);
        return 1;
    }
    const char* path = nullptr;
    g_variant_get(reply, "(&o)", &path);
    session = path;
    g_variant_unref(reply);
    if (!call("Start", nullptr)) {
        return 1;
    }
    for (int i = 1; i < argc; ++i) {
        const std::string command = argv[i];
        const int left = argc - i - 1;
        bool done = false;
        if ((command == "key" || command == "press" || command == "release") && left >= 1) {
            const auto keysym = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 0));
            done = command == "key" ? key(keysym) : keyState(keysym, command == "press");
        } else if (command == "move" && left >= 2) {
            const double dx = std::atof(argv[i + 1]);
            const double dy = std::atof(argv[i + 2]);
            i += 2;
            done = call("NotifyPointerMotionRelative", g_variant_new("(dd)", dx, dy));
        } else if (command == "click") {
            done = click();
        } else if (command == "sleep" && left >= 1) {
            std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(argv[++i])));
            done = true;
        } else {
            std::fprintf(stderr, "mutter_input: cannot do \"%s\"\n", command.c_str());
        }
        if (!done) {
            return 1;
        }
    }
    call("Stop", nullptr);
    return 0;
}
