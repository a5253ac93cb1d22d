// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen_saver_bus.h"

#include <dbus/dbus.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace e2e {

ScreenSaverBus::ScreenSaverBus()
{
    folder_ = std::filesystem::temp_directory_path()
        / ("hennix-bus-" + std::to_string(getpid()) + "-" + std::to_string(reinterpret_cast<uintptr_t>(this)));
    std::filesystem::create_directories(folder_);
    const auto socket = folder_ / "bus";
    address_ = "unix:path=" + socket.string();
    daemon_ = std::make_unique<Process>(
        std::vector<std::string> { "dbus-daemon", "--session", "--nofork", "--nopidfile", "--address=" + address_ });
    const auto end = Clock::now() + 10s;
    DBusError error;
    dbus_error_init(&error);
    while (!connection_) {
        if (Clock::now() >= end || !daemon_->running())
            throw std::runtime_error("the private session bus did not start");
        if (std::filesystem::exists(socket)) {
            connection_ = dbus_connection_open_private(address_.c_str(), &error);
            if (connection_ && !dbus_bus_register(connection_, &error)) {
                dbus_connection_close(connection_);
                dbus_connection_unref(connection_);
                connection_ = nullptr;
            }
            dbus_error_free(&error);
        }
        if (!connection_)
            sleepFor(20ms);
    }
    if (dbus_bus_request_name(connection_, "org.freedesktop.ScreenSaver", DBUS_NAME_FLAG_DO_NOT_QUEUE, &error)
        != DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER)
        throw std::runtime_error("cannot own the screen saver's name on the private bus");
    dbus_bus_add_match(connection_, "type='signal',interface='org.freedesktop.DBus',member='NameOwnerChanged'", &error);
    dbus_error_free(&error);
    thread_ = std::thread([this] { serve(); });
}

ScreenSaverBus::~ScreenSaverBus()
{
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
    if (connection_) {
        dbus_connection_close(connection_);
        dbus_connection_unref(connection_);
    }
    daemon_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

int ScreenSaverBus::asked()
{
    std::lock_guard lock(mutex_);
    return asked_;
}

int ScreenSaverBus::held()
{
    std::lock_guard lock(mutex_);
    return int(holders_.size());
}

void ScreenSaverBus::serve()
{
    unsigned nextCookie = 1;
    while (!stop_) {
        dbus_connection_read_write(connection_, 100);
        while (DBusMessage* message = dbus_connection_pop_message(connection_)) {
            DBusMessage* reply = nullptr;
            const char* sender = dbus_message_get_sender(message);
            if (dbus_message_is_method_call(message, "org.freedesktop.ScreenSaver", "Inhibit")) {
                const dbus_uint32_t cookie = nextCookie++;
                reply = dbus_message_new_method_return(message);
                dbus_message_append_args(reply, DBUS_TYPE_UINT32, &cookie, DBUS_TYPE_INVALID);
                std::lock_guard lock(mutex_);
                ++asked_;
                holders_.emplace_back(cookie, sender ? sender : "");
            } else if (dbus_message_is_method_call(message, "org.freedesktop.ScreenSaver", "UnInhibit")) {
                dbus_uint32_t cookie = 0;
                dbus_message_get_args(message, nullptr, DBUS_TYPE_UINT32, &cookie, DBUS_TYPE_INVALID);
                reply = dbus_message_new_method_return(message);
                std::lock_guard lock(mutex_);
                std::erase_if(holders_, [&](const auto& h) { return h.first == cookie; });
            } else if (dbus_message_is_method_call(message, "org.freedesktop.ScreenSaver", "SimulateUserActivity")) {
                reply = dbus_message_new_method_return(message);
            } else if (dbus_message_get_type(message) == DBUS_MESSAGE_TYPE_METHOD_CALL) {
                reply = dbus_message_new_error(message, DBUS_ERROR_UNKNOWN_METHOD, "not here");
            } else if (dbus_message_is_signal(message, "org.freedesktop.DBus", "NameOwnerChanged")) {
                const char *name = nullptr, *oldOwner = nullptr, *newOwner = nullptr;
                if (dbus_message_get_args(message, nullptr, DBUS_TYPE_STRING, &name, DBUS_TYPE_STRING, &oldOwner, DBUS_TYPE_STRING,
                        &newOwner, DBUS_TYPE_INVALID)
                    && newOwner && !*newOwner) {
                    std::lock_guard lock(mutex_);
                    std::erase_if(holders_, [&](const auto& h) { return h.second == name; });
                }
            }
            if (reply) {
                dbus_connection_send(connection_, reply, nullptr);
                dbus_message_unref(reply);
            }
            dbus_message_unref(message);
        }
    }
}

} // namespace e2e
