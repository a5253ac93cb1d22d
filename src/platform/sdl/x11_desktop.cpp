// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sdl/x11_desktop.h"

#include "base/translation.h"
#include "platform/desktop_scale.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>
#include <X11/extensions/Xrandr.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace platform {

std::unique_ptr<X11Desktop> X11Desktop::open() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        return nullptr;
    }
    // The X server went away (the session ended, the server was stopped). Everything the game
    // held of the desktop went with it, grabs, windows and all, and no further call on any
    // connection to it can succeed: the game ends as a signal ends it, with 0, where Xlib's own
    // handler would end it with 1. The handler serves SDL's connection as well as ours.
    XSetIOErrorHandler([](Display*) -> int {
        // TRANSLATORS: printed after "hennix: " when the desktop session ends under the game.
        std::fprintf(stderr, "hennix: %s\n", _("the connection to the display was lost"));
        std::_Exit(0);
    });
    return std::unique_ptr<X11Desktop>(new X11Desktop(display));
}

X11Desktop::X11Desktop(_XDisplay* display) : display_(display) {
    int errorBase = 0;
    int major = 0;
    int minor = 0;
    if (XRRQueryExtension(display_, &randrEventBase_, &errorBase) && XRRQueryVersion(display_, &major, &minor) &&
        (major > 1 || (major == 1 && minor >= 5))) {
        XRRSelectInput(display_, DefaultRootWindow(display_),
                       RRScreenChangeNotifyMask | RRCrtcChangeNotifyMask | RROutputChangeNotifyMask);
        XFlush(display_);
    } else {
        randrEventBase_ = -1;
    }
}

X11Desktop::~X11Desktop() {
    if (timeWindow_) {
        XDestroyWindow(display_, timeWindow_);
    }
    XCloseDisplay(display_);
}

std::optional<Rect> X11Desktop::primaryMonitor() {
    if (primaryKnown_ || randrEventBase_ < 0) {
        return primary_;
    }
    primaryKnown_ = true;
    primary_.reset();
    int count = 0;
    XRRMonitorInfo* monitors = XRRGetMonitors(display_, DefaultRootWindow(display_), True, &count);
    if (!monitors) {
        return primary_;
    }
    for (int i = 0; i < count; ++i) {
        const XRRMonitorInfo& m = monitors[i];
        if (m.width <= 0 || m.height <= 0) {
            continue;
        }
        if (!primary_ || m.primary) {
            primary_ = Rect{m.x, m.y, m.width, m.height};
        }
        if (m.primary) {
            break;
        }
    }
    XRRFreeMonitors(monitors);
    return primary_;
}

bool X11Desktop::eventsQueued() const {
    return XQLength(display_) > 0;
}

int X11Desktop::descriptor() const {
    return ConnectionNumber(display_);
}

bool X11Desktop::takeChange() {
    bool changed = false;
    while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        if (randrEventBase_ >= 0 && (event.type == randrEventBase_ + RRScreenChangeNotify ||
                                     event.type == randrEventBase_ + RRNotify)) {
            XRRUpdateConfiguration(&event);
            changed = true;
        }
    }
    if (changed) {
        primaryKnown_ = false;
    }
    return changed;
}

std::optional<double> X11Desktop::xftDpi() {
    Atom type = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display_, DefaultRootWindow(display_), XA_RESOURCE_MANAGER, 0, 1L << 20, False,
                           XA_STRING, &type, &format, &items, &left, &data) != Success ||
        !data) {
        return std::nullopt;
    }
    const std::string database(reinterpret_cast<const char*>(data), items);
    XFree(data);
    return xftDpiFrom(database);
}

namespace {

// The X window SDL draws the window in, with SDL's own connection; nothing where it draws on
// another system.
struct SdlXWindow {
    Display* display;
    Window window;
};
std::optional<SdlXWindow> sdlXWindowOf(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
        return std::nullopt;
    }
    return SdlXWindow {info.info.x11.display, info.info.x11.window};
}

// The X window SDL draws the window in; 0 where it draws on another system.
Window xWindowOf(SDL_Window* window) {
    const auto sdl = sdlXWindowOf(window);
    return sdl ? sdl->window : 0;
}

} // namespace

void X11Desktop::fullScreenWhenShown(SDL_Window* window) {
    const auto sdl = sdlXWindowOf(window);
    if (!sdl) {
        return;
    }
    Display* sdlDisplay = sdl->display;
    const Window xWindow = sdl->window;
    // SDL gives a window that cannot be resized its size as both least and largest, and takes
    // them back before it asks for full screen itself (a window manager may refuse a full screen
    // of another size); so here.
    if (XSizeHints* hints = XAllocSizeHints()) {
        long supplied = 0;
        if (XGetWMNormalHints(sdlDisplay, xWindow, hints, &supplied)) {
            hints->flags &= ~(PMinSize | PMaxSize);
            XSetWMNormalHints(sdlDisplay, xWindow, hints);
        }
        XFree(hints);
    }
    const Atom fullScreen = XInternAtom(sdlDisplay, "_NET_WM_STATE_FULLSCREEN", False);
    XChangeProperty(sdlDisplay, xWindow, XInternAtom(sdlDisplay, "_NET_WM_STATE", False), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&fullScreen), 1);
}

void X11Desktop::minimise(SDL_Window* window) {
    const Window xWindow = xWindowOf(window);
    if (!xWindow) {
        SDL_MinimizeWindow(window);
        return;
    }
    XIconifyWindow(display_, xWindow, DefaultScreen(display_));
    XFlush(display_);
}

void X11Desktop::askFullScreen(SDL_Window* window) {
    const Window xWindow = xWindowOf(window);
    if (!xWindow) {
        return;
    }
    constexpr long add = 1;  // _NET_WM_STATE_ADD
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = xWindow;
    event.xclient.message_type = XInternAtom(display_, "_NET_WM_STATE", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = add;
    event.xclient.data.l[1] = static_cast<long>(XInternAtom(display_, "_NET_WM_STATE_FULLSCREEN", False));
    event.xclient.data.l[3] = 1;  // from an application
    XSendEvent(display_, DefaultRootWindow(display_), False, SubstructureNotifyMask | SubstructureRedirectMask, &event);
    XFlush(display_);
}

unsigned long X11Desktop::serverTime() {
    if (!timeWindow_) {
        XSetWindowAttributes attributes{};
        attributes.event_mask = PropertyChangeMask;
        timeWindow_ = XCreateWindow(display_, DefaultRootWindow(display_), -1, -1, 1, 1, 0, 0, InputOnly,
                                    CopyFromParent, CWEventMask, &attributes);
    }
    // Appending nothing changes nothing but still tells the time.
    const unsigned char nothing = 0;
    XChangeProperty(display_, timeWindow_, XInternAtom(display_, "_HENNIX_TIME", False), XA_STRING, 8,
                    PropModeAppend, &nothing, 0);
    XEvent event;
    XWindowEvent(display_, timeWindow_, PropertyChangeMask, &event);
    return event.xproperty.time;
}

void X11Desktop::activate(SDL_Window* window) {
    const Window xWindow = xWindowOf(window);
    if (!xWindow) {
        return;
    }
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = xWindow;
    event.xclient.message_type = XInternAtom(display_, "_NET_ACTIVE_WINDOW", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = 1;  // from an application
    event.xclient.data.l[1] = static_cast<long>(serverTime());
    XSendEvent(display_, DefaultRootWindow(display_), False, SubstructureNotifyMask | SubstructureRedirectMask, &event);
    XFlush(display_);
}

void X11Desktop::raise(SDL_Window* window) {
    const Window xWindow = xWindowOf(window);
    if (!xWindow) {
        return;
    }
    // Mapping a minimised window takes it out of that state; a shown one is only raised.
    XMapRaised(display_, xWindow);
    activate(window);
}

void X11Desktop::putPointer(Point at) {
    const Window root = DefaultRootWindow(display_);
    int eventBase = 0;
    int errorBase = 0;
    const bool fixes = XFixesQueryExtension(display_, &eventBase, &errorBase);
    if (fixes) {
        XFixesHideCursor(display_, root);
    }
    XWarpPointer(display_, None, root, 0, 0, 0, 0, at.x, at.y);
    if (fixes) {
        XFixesShowCursor(display_, root);
    }
    XFlush(display_);
}

namespace {

// The window a window property names, or 0.
Window windowProperty(Display* display, Window window, Atom property) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    Window named = 0;
    if (XGetWindowProperty(display, window, property, 0, 1, False, XA_WINDOW, &type, &format, &count, &left, &data) ==
            Success &&
        type == XA_WINDOW && format == 32 && count == 1) {
        named = *reinterpret_cast<Window*>(data);
    }
    if (data) {
        XFree(data);
    }
    return named;
}

} // namespace

// The check window names itself too; a stale property left by a window manager that has gone
// names a window that no longer exists or does not.
bool X11Desktop::windowManagerRuns() {
    const Atom check = XInternAtom(display_, "_NET_SUPPORTING_WM_CHECK", False);
    const Window named = windowProperty(display_, DefaultRootWindow(display_), check);
    if (!named) {
        return false;
    }
    XErrorHandler previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    const bool alive = windowProperty(display_, named, check) == named;
    XSync(display_, False);
    XSetErrorHandler(previous);
    return alive;
}

} // namespace platform

namespace platform {

// Without _NET_ACTIVE_WINDOW on the root nothing tells, and the window's own focus decides.
bool X11Desktop::anotherWindowActive(SDL_Window* window) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    const Atom property = XInternAtom(display_, "_NET_ACTIVE_WINDOW", False);
    if (XGetWindowProperty(display_, DefaultRootWindow(display_), property, 0, 1, False, XA_WINDOW, &type, &format, &count,
                           &left, &data) != Success) {
        return true;
    }
    const bool known = type == XA_WINDOW && format == 32 && count == 1;
    const Window active = known ? *reinterpret_cast<Window*>(data) : 0;
    if (data) {
        XFree(data);
    }
    return !known || (active != None && active != xWindowOf(window));
}

} // namespace platform
