// SPDX-License-Identifier: GPL-3.0-or-later
// A desktop's screen saver as programs reach it over D-Bus: a private session bus with a service
// that answers org.freedesktop.ScreenSaver's Inhibit and UnInhibit and keeps count of what it holds.
#pragma once

#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "process.h"

struct DBusConnection;

namespace e2e {

class ScreenSaverBus {
public:
    ScreenSaverBus();
    ~ScreenSaverBus();
    ScreenSaverBus(const ScreenSaverBus&) = delete;
    ScreenSaverBus& operator=(const ScreenSaverBus&) = delete;

    // For DBUS_SESSION_BUS_ADDRESS.
    const std::string& address() const { return address_; }
    // Inhibitions asked for, and how many are held now: released by UnInhibit or by their
    // program leaving the bus, as desktops do.
    int asked();
    int held();

private:
    void serve();

    std::filesystem::path folder_;
    std::string address_;
    std::unique_ptr<Process> daemon_;
    DBusConnection* connection_ = nullptr;
    std::atomic<bool> stop_ { false };
    std::thread thread_;
    std::mutex mutex_;
    int asked_ = 0;
    std::vector<std::pair<unsigned, std::string>> holders_; // cookie, the asker's bus name
};

} // namespace e2e
