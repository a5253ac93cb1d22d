// SPDX-License-Identifier: GPL-3.0-or-later
// The pointer: where it is, the program's moves and the desktop's pointer following them, the
// pointer locked in place where the desktop cannot move it (natively on Wayland) with the program's
// own moved by the player's motion and touch, the shape the desktop shows and the animated
// pointer's steps. Which shape is the program's choice; this only shows it.
#pragma once

#include "platform/platform.h"
#include "platform/pointer_animation.h"
#include "platform/sdl/display_system.h"
#include "platform/sdl/touch_input.h"

#include <SDL.h>

#include <deque>
#include <memory>
#include <optional>
#include <vector>

namespace platform {

class Screen;
class X11Desktop;

class Pointer {
public:
    // Starts where the desktop's pointer is. The screen and the X11 desktop (nullptr but on X11)
    // outlive the pointer.
    Pointer(Screen& screen, DisplaySystem display, X11Desktop* x11);
    ~Pointer();
    Pointer(const Pointer&) = delete;
    Pointer& operator=(const Pointer&) = delete;

    Point position() const { return pointer_; }
    // The program's move, held on the screen. The desktop's pointer follows at flushWarp().
    void moveTo(Point p);
    // The desktop's pointer follows the program's at the loop's next look at events, a present or
    // a sleep, and only when it ends elsewhere: the motion tick moves it away and back in one
    // handler, and each warp costs a round trip to the X server and the motion events it sends back.
    void flushWarp();
    // The show count: -1 per hide, +1 per show; returns the new count.
    int show(bool show);
    void setAnimated(std::shared_ptr<const AnimatedPointer> pointer);
    void setShape(PointerShape shape);
    // The pointer the program draws into its frame while the desktop's is locked and shown.
    std::optional<DrawnPointer> drawn() const;

    // Natively on Wayland the desktop's pointer cannot be moved: while the game owns the desktop
    // it is locked in place (relative mode) and the game moves and draws its own. Elsewhere
    // nothing happens.
    void lockInPlace(bool lock);
    // SDL's mouse and touch events, as the program's: pointer moves, buttons and fingers in window
    // coordinates. `desktopLocked`: the game owns the desktop and its window is there.
    void translate(const SDL_Event& e, SDL_Window* window, bool desktopLocked, std::deque<Event>& out);

    // Moves the animated pointer on to the step due now.
    void advanceAnimation(uint32_t now);
    // How long a wait may last before the animated pointer's next step is overdue.
    uint32_t msToLatestStep(uint32_t now) const { return animation_.msToLatestStep(now); }
    // True once after the drawn pointer changed its image: a wait ends for it.
    bool takeRedrawDue();
    // A blocking sleep. On X11 the animated pointer keeps stepping meanwhile.
    void sleep(uint32_t ms);
    // Shows the shape due at the pointer's place; for a window just made.
    void updateShape();

    // Gives back the desktop's pointer as it was: unlocked, shown, the standard arrow; frees the
    // shapes. Nothing after it touches SDL.
    void close();

private:
    void movedTo(Point p);
    void movedBy(int dx, int dy);
    void touched(const SDL_TouchFingerEvent& finger, SDL_Window* window, std::deque<Event>& out);
    void freeAnimationFrames();

    Screen& screen_;
    DisplaySystem display_;
    X11Desktop* x11_;
    bool open_ = true;

    Point pointer_;
    Point desktopPointer_;      // where the desktop's pointer is as far as we know: moved there, or by us
    bool warpPending_ = false;  // pointer_ was set by the program and the desktop's not moved yet
    int showCount_ = 0;
    bool relative_ = false;     // the desktop's pointer is locked; the game draws its own
    TouchInput touch_;

    PointerShape shape_ = PointerShape::Arrow;
    SDL_Cursor* arrow_ = nullptr;
    SDL_Cursor* hand_ = nullptr;
    SDL_Cursor* shownCursor_ = nullptr;
    PointerAnimation animation_;
    std::vector<SDL_Cursor*> animationFrames_;  // one per image of the animated pointer
    bool redrawDue_ = false;
};

} // namespace platform
