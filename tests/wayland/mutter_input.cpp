// SPDX-License-Identifier: GPL-3.0-or-later
// Types, moves and touches on a headless mutter desktop, which has no keyboard, pointer or touch
// screen of its own: a remote-desktop session of mutter (org.gnome.Mutter.RemoteDesktop on the
// session bus) adds virtual ones. mutter ends the session, and takes its devices away, when this
// program leaves the bus.
//
//   mutter_input [--screen] COMMAND...
//
// --screen also casts the monitor (org.gnome.Mutter.ScreenCast, a PipeWire stream; PipeWire and a
// session manager must run) and prints "stream NODE", NODE being the stream's PipeWire node:
// touches need that stream, and screenshots can be taken from it. Commands, run in order:
//   key KEYSYM      presses and releases the key (an X keysym, such as 0xff0d for Return)
//   press KEYSYM    presses the key and holds it, for a shortcut such as Alt+Tab
//   release KEYSYM  releases it
//   move DX DY      moves the pointer by so many pixels
//   click           presses and releases the left button
//   touch-down X Y  puts a finger on the monitor at X, Y (--screen only); the second touch-down
//                   before a touch-up puts a second finger down
//   touch-move X Y  moves the last finger put down there
//   touch-up        lifts the last finger put down
//   sleep MS        waits, the devices still plugged in
//   stdin           reads further commands from standard input, a line at a time, and prints
//                   "done" after each line, until the input ends
#include <gio/gio.h>
#include <linux/input-event-codes.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr const char* service = "org.gnome.Mutter.RemoteDesktop";
constexpr const char* screenCast = "org.gnome.Mutter.ScreenCast";

GDBusConnection* bus = nullptr;
std::string session;
std::string stream;           // the screen-cast stream's object path
std::vector<unsigned> fingers; // the slots of the fingers down, the last put down at the back

GVariant* callOn(const char* name, const std::string& path, const char* interface, const char* method, GVariant* arguments,
                 const GVariantType* replyType)
{
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_sync(bus, name, path.c_str(), interface, method, arguments, replyType,
                                                  G_DBUS_CALL_FLAGS_NONE, -1, nullptr, &error);
    if (!reply) {
        std::fprintf(stderr, "mutter_input: %s: %s\n", method, error->message);
        g_error_free(error);
    }
    return reply;
}

bool call(const char* method, GVariant* arguments)
{
    GVariant* reply = callOn(service, session, "org.gnome.Mutter.RemoteDesktop.Session", method, arguments, nullptr);
    if (reply) {
        g_variant_unref(reply);
    }
    return reply != nullptr;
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

bool touch(const std::string& command, double x, double y)
{
    if (stream.empty()) {
        std::fprintf(stderr, "mutter_input: touches need --screen\n");
        return false;
    }
    if (command == "touch-down") {
        unsigned slot = 0;
        while (std::find(fingers.begin(), fingers.end(), slot) != fingers.end()) {
            ++slot;
        }
        fingers.push_back(slot);
        return call("NotifyTouchDown", g_variant_new("(sudd)", stream.c_str(), slot, x, y));
    }
    if (fingers.empty()) {
        std::fprintf(stderr, "mutter_input: no finger is down\n");
        return false;
    }
    if (command == "touch-move") {
        return call("NotifyTouchMotion", g_variant_new("(sudd)", stream.c_str(), fingers.back(), x, y));
    }
    const unsigned slot = fingers.back();
    fingers.pop_back();
    return call("NotifyTouchUp", g_variant_new("(u)", slot));
}

void streamAdded(GDBusConnection*, const char*, const char*, const char*, const char*, GVariant* parameters, gpointer node)
{
    g_variant_get(parameters, "(u)", static_cast<guint32*>(node));
}

// The screen-cast session joined to the remote-desktop one, recording the primary monitor. Its
// stream's node is known once the session has started.
bool castScreen()
{
    GVariant* id = callOn(service, session, "org.freedesktop.DBus.Properties", "Get",
                          g_variant_new("(ss)", "org.gnome.Mutter.RemoteDesktop.Session", "SessionId"), G_VARIANT_TYPE("(v)"));
    if (!id) {
        return false;
    }
    GVariant* idValue = nullptr;
    g_variant_get(id, "(v)", &idValue);
    GVariantBuilder properties;
    g_variant_builder_init(&properties, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&properties, "{sv}", "remote-desktop-session-id", idValue);
    GVariant* reply = callOn(screenCast, "/org/gnome/Mutter/ScreenCast", screenCast, "CreateSession",
                             g_variant_new("(a{sv})", &properties), G_VARIANT_TYPE("(o)"));
    g_variant_unref(id);
    if (!reply) {
        return false;
    }
    const char* castPath = nullptr;
    g_variant_get(reply, "(&o)", &castPath);
    const std::string cast = castPath;
    g_variant_unref(reply);
    // The pointer is left out of the picture: natively the game draws its own.
    GVariantBuilder record;
    g_variant_builder_init(&record, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&record, "{sv}", "cursor-mode", g_variant_new_uint32(0));
    reply = callOn(screenCast, cast, "org.gnome.Mutter.ScreenCast.Session", "RecordMonitor", g_variant_new("(sa{sv})", "", &record),
                   G_VARIANT_TYPE("(o)"));
    if (!reply) {
        return false;
    }
    const char* streamPath = nullptr;
    g_variant_get(reply, "(&o)", &streamPath);
    stream = streamPath;
    g_variant_unref(reply);
    return true;
}

bool waitForStream()
{
    guint32 node = 0;
    const guint subscription = g_dbus_connection_signal_subscribe(bus, screenCast, "org.gnome.Mutter.ScreenCast.Stream",
                                                                  "PipeWireStreamAdded", stream.c_str(), nullptr,
                                                                  G_DBUS_SIGNAL_FLAGS_NONE, streamAdded, &node, nullptr);
    if (!call("Start", nullptr)) {
        return false;
    }
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (node == 0 && std::chrono::steady_clock::now() < end) {
        g_main_context_iteration(nullptr, FALSE);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    g_dbus_connection_signal_unsubscribe(bus, subscription);
    if (node == 0) {
        std::fprintf(stderr, "mutter_input: the screen-cast stream never came\n");
        return false;
    }
    std::printf("stream %u\n", node);
    std::fflush(stdout);
    return true;
}

bool run(const std::vector<std::string>& words);

// Commands from standard input, a line at a time, each answered when it is done.
bool runStdin()
{
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream in(line);
        std::vector<std::string> words;
        for (std::string word; in >> word;) {
            words.push_back(word);
        }
        if (!run(words)) {
            return false;
        }
        std::printf("done\n");
        std::fflush(stdout);
    }
    return true;
}

bool run(const std::vector<std::string>& words)
{
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& command = words[i];
        const size_t left = words.size() - i - 1;
        const auto number = [&](size_t at) { return std::atof(words[at].c_str()); };
        bool done = false;
        if ((command == "key" || command == "press" || command == "release") && left >= 1) {
            const auto keysym = static_cast<unsigned>(std::strtoul(words[++i].c_str(), nullptr, 0));
            done = command == "key" ? key(keysym) : keyState(keysym, command == "press");
        } else if (command == "move" && left >= 2) {
            done = call("NotifyPointerMotionRelative", g_variant_new("(dd)", number(i + 1), number(i + 2)));
            i += 2;
        } else if (command == "click") {
            done = click();
        } else if ((command == "touch-down" || command == "touch-move") && left >= 2) {
            done = touch(command, number(i + 1), number(i + 2));
            i += 2;
        } else if (command == "touch-up") {
            done = touch(command, 0, 0);
        } else if (command == "sleep" && left >= 1) {
            std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(words[++i].c_str())));
            done = true;
        } else if (command == "stdin") {
            done = runStdin();
        } else {
            std::fprintf(stderr, "mutter_input: cannot do \"%s\"\n", command.c_str());
        }
        if (!done) {
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> words(argv + 1, argv + argc);
    const bool screen = !words.empty() && words.front() == "--screen";
    if (screen) {
        words.erase(words.begin());
    }
    GError* error = nullptr;
    bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (!bus) {
        std::fprintf(stderr, "mutter_input: no session bus: %s\n", error->message);
        return 1;
    }
    GVariant* reply = callOn(service, "/org/gnome/Mutter/RemoteDesktop", service, "CreateSession", nullptr, G_VARIANT_TYPE("(o)"));
    if (!reply) {
        std::fprintf(stderr, "mutter_input: no remote-desktop session\n");
        return 1;
    }
    const char* path = nullptr;
    g_variant_get(reply, "(&o)", &path);
    session = path;
    g_variant_unref(reply);
    if (screen ? !(castScreen() && waitForStream()) : !call("Start", nullptr)) {
        return 1;
    }
    const bool done = run(words);
    call("Stop", nullptr);
    return done ? 0 : 1;
}
