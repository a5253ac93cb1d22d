// SPDX-License-Identifier: GPL-3.0-or-later
// A second client of the game's X server, as another program on the desktop sees it: whether the
// screen saver is on, and whether anybody holds the keyboard.
#pragma once

#include <memory>
#include <string>

namespace e2e {

class DesktopObserver {
public:
    explicit DesktopObserver(const std::string& display);
    ~DesktopObserver();
    DesktopObserver(const DesktopObserver&) = delete;
    DesktopObserver& operator=(const DesktopObserver&) = delete;

    bool connected() const;
    bool screenSaverOn();
    // Whether nobody holds the keyboard: we can grab it ourselves (tried for about a second).
    bool keyboardFree();

private:
    struct Connection;
    std::unique_ptr<Connection> x_;
};

} // namespace e2e
