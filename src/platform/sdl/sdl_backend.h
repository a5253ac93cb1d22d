// SPDX-License-Identifier: GPL-3.0-or-later
// The SDL backend: a thin dispatcher over one class per concern.
//   sdl_backend.cpp   opening the display, time, files, sound, end of process
//   events.cpp        the event wait, and SDL's events handed to the concerns that read them
//   window.cpp        making, placing and destroying the window
//   display_system.*  which display system SDL draws on, decided once
//   screen.*          the primary monitor, its changes, the desktop's scale, coordinates
//   pointer.*         pointer position, warp, lock in place, shapes, animation, and fingers
//                     (touch_input.*)
//   window_keeper.*   the desktop lock, raising and bringing back the window, focus guesses
//   presenter.*       presenting the composed frame (wayland_frames.* on a Wayland desktop)
//   x11_desktop.*     what SDL does not tell about an X11 desktop
//   wake_thread.*     waking the event wait for signals and the X11 desktop's events
//   sound.*           the sound player
//   hand_over.*       a later start on the desktop bringing the window to the front
#pragma once

#include "platform/display_choice.h"
#include "platform/platform.h"
#include "platform/sdl/display_system.h"
#include "platform/sdl/hand_over.h"
#include "platform/sdl/pointer.h"
#include "platform/sdl/presenter.h"
#include "platform/sdl/screen.h"
#include "platform/sdl/sound.h"
#include "platform/sdl/wake_thread.h"
#include "platform/sdl/window_keeper.h"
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
    Size screenSize() override { return screen_.size(); }
    double desktopScale() override { return screen_.desktopScale(); }

    Point pointerPos() override { return pointer_.position(); }
    void setPointerPos(Point p) override { pointer_.moveTo(p); }
    int showPointer(bool show) override { return pointer_.show(show); }
    void setAnimatedPointer(std::shared_ptr<const AnimatedPointer> pointer) override { pointer_.setAnimated(std::move(pointer)); }
    void setPointerShape(PointerShape shape) override { pointer_.setShape(shape); }
    std::optional<DrawnPointer> drawnPointer() override { return pointer_.drawn(); }

    void createWindow(const std::string& title, const Rect& bounds) override;
    void setWindowBounds(const Rect& bounds) override;
    FrameBuffer frame() override { return presenter_.frame(); }
    void present(const std::vector<Rect>& rects) override;
    void raiseWindow() override { keeper_.raise(window_); }
    void minimiseWindow() override { keeper_.minimise(window_); }
    void restoreWindow() override { keeper_.restore(window_); }
    void destroyWindow() override;
    bool windowExists() override { return window_ != nullptr; }

    void lockDesktop(bool lock) override;
    void inhibitScreenSaver(bool inhibit) override;

    void stopSound() override { sound_.stop(); }
    void playSoundFile(const std::string& path) override { sound_.playFile(path); }
    void playSoundMemory(const uint8_t* data, size_t size) override { sound_.playMemory(data, size); }

    std::string programPath() override;
    bool setCurrentDirectory(const std::string& path) override;
    [[noreturn]] void exitProcess(int code) override;

    // A later start on this desktop brings the window to the front (hand_over.cpp).
    void listenForHandOvers(InstanceGuard* guard);

private:
    // events.cpp
    void housekeeping();
    void translate(const SDL_Event& sdlEvent);
    void screenMayHaveChanged();

    // hand_over.cpp
    void comeToFront(const std::string& token);

    // window.cpp
    bool coversScreen(const Rect& bounds);
    void placeWindow(const Rect& bounds);

    // Declared in the order they are made: SDL's video first.
    DisplaySystem display_;
    bool videoUp_ = true;
    std::unique_ptr<X11Desktop> x11_;
    std::unique_ptr<WakeThread> wake_;
    Screen screen_;
    Pointer pointer_;
    WindowKeeper keeper_;
    Presenter presenter_;
    SDL_Window* window_ = nullptr;
    std::deque<Event> pending_;

    SoundPlayer sound_;
    std::unique_ptr<HandOvers> handOvers_;
    bool framePresented_ = false;
    bool fullScreenAfterFirstFrame_ = false;  // shown full screen, SDL not told yet (window.cpp)
    bool soundWarmedUp_ = false;
};

} // namespace platform
