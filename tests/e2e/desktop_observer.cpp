// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop_observer.h"

#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

#include "process.h"

namespace e2e {

struct DesktopObserver::Connection {
    Display* display = nullptr;
    ~Connection()
    {
        if (display)
            XCloseDisplay(display);
    }
};

DesktopObserver::DesktopObserver(const std::string& display) : x_(std::make_unique<Connection>())
{
    x_->display = XOpenDisplay(display.c_str());
}

DesktopObserver::~DesktopObserver() = default;

bool DesktopObserver::connected() const { return x_->display != nullptr; }

bool DesktopObserver::screenSaverOn()
{
    XScreenSaverInfo* info = XScreenSaverAllocInfo();
    XScreenSaverQueryInfo(x_->display, DefaultRootWindow(x_->display), info);
    const bool on = info->state == ScreenSaverOn;
    XFree(info);
    return on;
}

bool DesktopObserver::keyboardFree()
{
    Display* d = x_->display;
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (XGrabKeyboard(d, DefaultRootWindow(d), False, GrabModeAsync, GrabModeAsync, CurrentTime) == GrabSuccess) {
            XUngrabKeyboard(d, CurrentTime);
            XSync(d, False);
            return true;
        }
        sleepFor(200ms);
    }
    return false;
}

} // namespace e2e
