// SPDX-License-Identifier: GPL-3.0-or-later
// What SDL 2.26 does not tell about an X11 desktop: the primary monitor as RandR names it now
// (SDL keeps the sizes it saw at start-up), changes of the monitor arrangement, and the scale the
// desktop asks for in its resource database (Xft.dpi).
#pragma once

#include "platform/platform.h"

#include <memory>
#include <optional>

struct _XDisplay;
struct SDL_Window;

namespace platform {

class X11Desktop {
public:
    // A connection of its own to the X server SDL draws on (only where it draws on X11); nullptr
    // when the server cannot be reached.
    static std::unique_ptr<X11Desktop> open();
    ~X11Desktop();
    X11Desktop(const X11Desktop&) = delete;
    X11Desktop& operator=(const X11Desktop&) = delete;

    // The primary monitor in desktop coordinates (the first monitor where none is primary);
    // nothing when RandR knows no monitor. Kept until the arrangement changes.
    std::optional<Rect> primaryMonitor();
    // Reads what the server has sent; true once after the monitors or their modes changed.
    bool takeChange();
    // Events already read from the connection and not yet taken (read without asking the server).
    bool eventsQueued() const;
    // The connection's descriptor, readable when the server has sent something takeChange() reads.
    int descriptor() const;
    // Xft.dpi from the root window's resource database as it is now; nothing when unset.
    std::optional<double> xftDpi();
    // Whether a window manager announces itself on the root window (_NET_SUPPORTING_WM_CHECK).
    bool windowManagerRuns();
    // Asks the window manager to minimise the window as it is. SDL's own minimise leaves full
    // screen first and takes it again only when the desktop reports the restore, which weston
    // through Xwayland never does; the window then stayed below the panel.
    void minimise(SDL_Window* window);
    // Marks a window not yet shown as full screen (_NET_WM_STATE), for the window manager to show
    // it so, on SDL's own connection ahead of SDL's request to show it. SDL 2.26, asked for full
    // screen once the window shows, waits up to a tenth of a second for the window to move or
    // change its size, and one made at the monitor's place and size does neither: the first frame
    // came that much later. SDL is told once the frame is up.
    void fullScreenWhenShown(SDL_Window* window);
    // Asks the window manager for full screen again (_NET_WM_STATE), with no step through a
    // window in between: weston through Xwayland drops full screen on a minimise and restore.
    void askFullScreen(SDL_Window* window);
    // Asks the window manager to activate the window (_NET_ACTIVE_WINDOW), taking it out of the
    // minimised state, with the server's time of now. SDL's own request carries the time of the
    // last key or button pressed in the window, or of its creation; a window manager that keeps
    // newer windows from losing the focus to older requests (GNOME's) refuses that one and only
    // marks the window as wanting attention, so a minimised game stayed minimised there.
    void activate(SDL_Window* window);
    // Raises the window, taking it out of the minimised state, and asks to activate it as
    // activate() does. SDL's own raise and restore ask with the time of the window's last event,
    // 0 before its first one, which GNOME logs as a fault and may refuse.
    void raise(SDL_Window* window);
    // Whether the window manager names another window than this one active; true where it names
    // none at all (_NET_ACTIVE_WINDOW unset), false where it names None.
    bool anotherWindowActive(SDL_Window* window);
    // Moves the desktop's pointer to `at` (desktop coordinates), on a Wayland desktop through
    // Xwayland too: there a plain warp moves only the X server's pointer, and the desktop's own
    // pointer follows a warp only while the cursor is hidden (Xwayland then locks the desktop's
    // pointer with the place as its hint, and the lock's end puts the pointer there). Only while
    // the pointer is in a window of ours: Xwayland's warp needs the pointer's focus.
    void putPointer(Point at);

private:
    // The server's time of now, from a change to a property of a window of our own.
    unsigned long serverTime();

    explicit X11Desktop(_XDisplay* display);

    _XDisplay* display_ = nullptr;
    int randrEventBase_ = -1;  // -1: no RandR 1.5
    std::optional<Rect> primary_;
    bool primaryKnown_ = false;
    unsigned long timeWindow_ = 0;  // an unmapped window of ours, for serverTime()
};

} // namespace platform
