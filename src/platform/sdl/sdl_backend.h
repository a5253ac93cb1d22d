// SPDX-License-Identifier: GPL-3.0-or-later
// The SDL backend's one class. Its members are implemented by concern:
//   sdl_backend.cpp   set-up, time, files, end of process
//   screen.cpp        the primary monitor, its changes and the desktop's scale
//   events.cpp        event wait and translation
//   window.cpp        the window and presenting its surface
//   wayland_frames.*  presenting on a Wayland desktop
//   desktop_lock.cpp  keep in front, keyboard grab, screen saver
//   pointer.cpp       pointer position, visibility and shapes
#pragma once

#include "platform/display_choice.h"
#include "platform/platform.h"
#include "platform/pointer_animation.h"
#include "platform/sdl/hand_over.h"
#include "platform/sdl/sound.h"
#include "platform/sdl/touch_input.h"
#include "platform/sdl/wayland_frames.h"
#include "platform/sdl/wake_thread.h"
#include "platform/sdl/x11_desktop.h"

#include <SDL.h>

#include <deque>
#include <memory>
#include <optional>
#include <vector>

namespace platform {

class SdlBackend final : public Platform {
public:
    explicit SdlBackend(const DisplayChoice& choice);
    ~SdlBackend() override;

    uint32_t ticks() override;
    void sleep(uint32_t ms) override;
    bool pollEvent(Event& event) override;
    void waitEvent(uint32_t timeoutMs) override;
    Size screenSize() override;
    double desktopScale() override;

    Point pointerPos() override;
    void setPointerPos(Point p) override;
    int showPointer(bool show) override;
    void setAnimatedPointer(std::shared_ptr<const AnimatedPointer> pointer) override;
    void setHandArea(const Rect& area) override;
    std::optional<DrawnPointer> drawnPointer() override;

    void createWindow(const std::string& title, const Rect& bounds) override;
    void setWindowBounds(const Rect& bounds) override;
    FrameBuffer frame() override;
    void present(const std::vector<Rect>& rects) override;
    void raiseWindow() override;
    void minimiseWindow() override;
    void restoreWindow() override;
    void destroyWindow() override;
    bool windowExists() override;

    void setTaskBarVisible(bool visible) override;
    void setScreenSaverFlag(bool on) override;

    void stopSound() override;
    void playSoundFile(const std::string& path) override;
    void playSoundMemory(const uint8_t* data, size_t size) override;

    std::string programPath() override;
    bool setCurrentDirectory(const std::string& path) override;
    [[noreturn]] void exitProcess(int code) override;

    // A later start on this desktop brings the window to the front (hand_over.cpp).
    void listenForHandOvers(InstanceGuard* guard);

private:
    // events.cpp
    void housekeeping();
    void translate(const SDL_Event& sdlEvent);
    bool closeRequestFromAltF4();
    bool focusLossIsOurs();
    bool focusRefusedAfterBringBack();
    void comeToFront(const std::string& token);
    void touched(const SDL_TouchFingerEvent& finger);

    // screen.cpp
    Rect screenRect();
    void screenMayHaveChanged();
    Point toDesktop(Point p);
    Point fromWindow(int x, int y);

    // window.cpp
    bool coversScreen(const Rect& bounds);
    void placeWindow(const Rect& bounds);
    bool composesInShadow() const;
    bool awaitWindowState(Uint32 flag, bool set);

    // pointer.cpp
    void pointerMovedTo(Point p);
    void updatePointerShape();
    void advanceAnimation(uint32_t now);
    uint32_t msToNextPointerFrame(uint32_t now) const;
    void freePointerFrames();
    void sleepAnimatingPointer(uint32_t ms);
    void flushPointerWarp();
    void lockDesktopPointer(bool lock);
    void pointerMovedBy(int dx, int dy);

    bool videoUp_ = false;
    bool nativeWayland_ = false;  // SDL draws on a Wayland display, not through Xwayland
    std::unique_ptr<X11Desktop> x11_;
    std::unique_ptr<WakeThread> wake_;
    double scaleOverride_ = 0;  // the parent's choice; 0: none
    std::optional<Rect> screen_;  // the primary monitor in desktop coordinates, once read
    SDL_Window* window_ = nullptr;
    std::deque<Event> pending_;

    // Presenting: the window surface, or a shadow frame converted on present when the surface
    // is not 32-bit xRGB.
    SDL_Surface* surface_ = nullptr;
    std::vector<uint32_t> shadow_;
    Size frameSize_;
    // On Wayland, where SDL has no window surface: our own frames in shared memory.
    std::unique_ptr<WaylandFrames> wayland_;

    // Desktop lock.
    bool locked_ = false;
    bool screenSaverFlag_ = false;
    bool minimisedByUs_ = false;
    bool windowManagerSeen_ = false;  // a minimise was carried out, so a window manager runs
    uint32_t minimisedAt_ = 0;
    bool broughtBack_ = false;  // restored by us, at broughtBackAt_
    uint32_t broughtBackAt_ = 0;

    // Alt+F4 while the desktop is locked reaches the game as F4 and never closes the window.
    bool altF4Down_ = false;
    uint32_t altF4At_ = 0;

    // Pointer.
    Point pointer_;
    Point desktopPointer_;  // where the desktop's pointer is as far as we know: moved there, or by us
    bool warpPending_ = false;  // pointer_ was set by the program and the desktop's not moved yet
    int showCount_ = 0;
    Rect handArea_;
    SDL_Cursor* arrow_ = nullptr;
    SDL_Cursor* hand_ = nullptr;
    SDL_Cursor* shownCursor_ = nullptr;
    PointerAnimation animation_;
    std::vector<SDL_Cursor*> pointerFrames_;  // one per image of the animated pointer
    bool relative_ = false;  // the desktop's pointer is locked; the game draws its own
    bool pointerRedrawDue_ = false;  // the drawn pointer shows another image: a wait ends for it
    TouchInput touch_;

    SoundPlayer sound_;
    std::unique_ptr<HandOvers> handOvers_;
    bool framePresented_ = false;
    bool soundWarmedUp_ = false;
};

} // namespace platform
