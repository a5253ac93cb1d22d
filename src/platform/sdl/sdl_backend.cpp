// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sdl/sdl_backend.h"

#include "base/translation.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/sdl/signals.h"

#include <climits>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace platform {

void prepareSdlEnvironment() {
    // The game takes key codes and never composed text (text input stays off), yet the X input
    // method SDL opens, and xkbcommon natively on Wayland, read the locale's whole compose table
    // first, a good part of the time to the first frame. An empty table is read at once; dead keys
    // then reach the game as keys.
    setenv("XCOMPOSEFILE", "/dev/null", 1);
    // Without a session bus in the environment or at its usual place, D-Bus would start one of its
    // own (dbus-launch) for SDL's screen saver request, which nothing on that bus would answer; the
    // X screen saver extension holds the saver off there.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const bool busAtUsualPlace = runtime && *runtime && access((std::string(runtime) + "/bus").c_str(), F_OK) == 0;
    if (!std::getenv("DBUS_SESSION_BUS_ADDRESS") && !busAtUsualPlace) {
        setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
    }
}

std::unique_ptr<Platform> makeSdlPlatform(const DisplayChoice& choice, InstanceGuard* guard) {
    auto backend = std::make_unique<SdlBackend>(choice);
    backend->listenForHandOvers(guard);
    return backend;
}

namespace {

// TRANSLATORS: printed after "hennix: " when the game is started outside a desktop.
constexpr const char* noDisplay = N_("cannot open the display: no X11 or Wayland display could be reached");

// Sets SDL up and opens the display; throws std::runtime_error with a one-line reason when there is none.
DisplaySystem openVideo(const DisplayChoice& choice) {
    // Signals are ours: they end the game the ordinary way (signals.cpp).
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // A close request is the window's own event, which the game may refuse; SDL_QUIT then only
    // says that the display's connection is gone.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_APP_NAME, "Hennix");
    // Fingers come as finger events only; the toolkit decides what they do.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_SCREENSAVER_INHIBIT_ACTIVITY_NAME, "Playing Hennix");
    // With the keyboard grabbed, Alt+Tab must reach the game rather than minimise the window.
    SDL_SetHint(SDL_HINT_ALLOW_ALT_TAB_WHILE_GRABBED, "0");
    // Keeping the window in front is the game's own business.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // A click that activates the window counts as a click.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // The window surface is plain shared memory; an OpenGL-backed one costs far more memory and
    // start-up time on machines without a GPU driver.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // The game keeps the screen saver off only while it asks to.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // SDL 2.26 sees the monitors of an X11 desktop only through RandR, which it leaves off unless
    // asked; without it the first monitor stands for every one, and full screen covers that one
    // whichever monitor the window is on.
    SDL_SetHint(SDL_HINT_VIDEO_X11_XRANDR, "1");

    const auto isSet = [](const char* name) {
        const char* value = SDL_getenv(name);
        return value && *value;
    };
    if (!isSet("DISPLAY") && !isSet("WAYLAND_DISPLAY") && !isSet("SDL_VIDEODRIVER")) {
        throw std::runtime_error(_(noDisplay));
    }
    // The display system the user asked for, else SDL's own order.
    if (choice.backend != VideoBackend::Automatic) {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, choice.backend == VideoBackend::X11 ? "x11" : "wayland", SDL_HINT_OVERRIDE);
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        // TRANSLATORS: printed after "hennix: "; %s is SDL's own message, in English.
        throw std::runtime_error(formatText(_("cannot open the display: %s"), { SDL_GetError() }));
    }
    // Without a display SDL falls back to drawing into memory; only a test asks for that by name.
    const DisplaySystem display = displaySystemInUse();
    if (display == DisplaySystem::Other && !isSet("SDL_VIDEODRIVER")) {
        SDL_Quit();
        throw std::runtime_error(_(noDisplay));
    }
    SDL_StopTextInput();  // key codes only; no input method
    return display;
}

} // namespace

SdlBackend::SdlBackend(const DisplayChoice& choice)
    : display_(openVideo(choice)),
      x11_(display_ == DisplaySystem::X11 ? X11Desktop::open() : nullptr),
      screen_(x11_.get(), choice.scale),
      pointer_(screen_, display_, x11_.get()),
      keeper_(x11_.get(), display_) {
    catchTerminationSignals();
    wake_ = std::make_unique<WakeThread>(x11_ ? x11_->descriptor() : -1);
    if (!wake_->running()) {
        wake_.reset();
    }
}

SdlBackend::~SdlBackend() {
    destroyWindow();
}

uint32_t SdlBackend::ticks() {
    return static_cast<uint32_t>(SDL_GetTicks64());
}

void SdlBackend::sleep(uint32_t ms) {
    pointer_.flushWarp();
    pointer_.sleep(ms);
}

// The display's blanking is held back too; the inhibition is named after the game.
void SdlBackend::inhibitScreenSaver(bool inhibit) {
    if (!videoUp_) {
        return;
    }
    if (inhibit) {
        SDL_DisableScreenSaver();
    } else {
        SDL_EnableScreenSaver();
    }
}

std::string SdlBackend::programPath() {
    return runningProgramPath();
}

std::string runningProgramPath() {
    char path[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path);
    if (length <= 0 || static_cast<size_t>(length) >= sizeof path) {
        return {};
    }
    return std::string(path, static_cast<size_t>(length));
}

bool SdlBackend::setCurrentDirectory(const std::string& path) {
    return ::chdir(path.c_str()) == 0;
}

void SdlBackend::exitProcess(int code) {
    // The program's top destroys the form, then the window, and returns the code from main.
    throw ProcessExit{code};
}

} // namespace platform
