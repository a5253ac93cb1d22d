// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop services the game and its toolkit call, as one small interface.
//
// Two backends implement it: sdl/ talks to the real display, input and audio
// devices; headless/ runs in virtual time for tests and records every request.
// Only the backends include third-party headers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    int width = 0;
    int height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    int right() const { return x + width; }
    int bottom() const { return y + height; }
    bool empty() const { return width <= 0 || height <= 0; }
    bool contains(int px, int py) const { return px >= x && py >= y && px < right() && py < bottom(); }
    friend bool operator==(const Rect&, const Rect&) = default;
};

Rect intersect(const Rect& a, const Rect& b);
Rect unite(const Rect& a, const Rect& b);
// The point held at the nearest edge of a screen of this size; a screen of no size holds nothing.
Point holdOnScreen(Point p, Size screen);

enum class MouseButton { Left, Right, Middle };

// Windows virtual-key codes, the numbering the game's key handler speaks.
namespace vk {
constexpr uint16_t Return = 13;
constexpr uint16_t Pause = 19;
constexpr uint16_t Escape = 27;
constexpr uint16_t Space = 32;
constexpr uint16_t Left = 37;
constexpr uint16_t Up = 38;
constexpr uint16_t Right = 39;
constexpr uint16_t Down = 40;
constexpr uint16_t Numpad0 = 96;
constexpr uint16_t F1 = 112;
constexpr uint16_t F4 = 115;
constexpr uint16_t F12 = 123;
inline constexpr uint16_t letter(char upper) { return static_cast<uint16_t>(upper); }
inline constexpr uint16_t function(int n) { return static_cast<uint16_t>(F1 + n - 1); }
} // namespace vk

struct Event {
    enum class Type {
        PointerMove,  // the pointer moved; x, y in window coordinates
        ButtonDown,   // button, x, y
        ButtonUp,     // button, x, y
        KeyDown,      // key (virtual-key code), also for every auto-repeat
        // The desktop asks to close the window: its close button, or a shortcut it turns into a
        // close request (Alt+F4 on GNOME). The program decides whether it ends.
        CloseRequest,
        // The process must end: it got SIGTERM, SIGINT or SIGHUP, or the display's connection is
        // gone (the session ended).
        End,
        Deactivate,   // another program's window became active
        Activate,     // our window became active again
        Expose,       // the window contents were lost and must be drawn again
        ScreenChange, // monitors came or went, or one changed resolution: read the screen again
        // A finger on a touch screen: finger, x, y, every reported place, none coalesced. The
        // backend moves no pointer for them; the toolkit decides what a finger does.
        FingerDown,
        FingerMove,
        FingerUp,
    };
    Type type = Type::PointerMove;
    int x = 0;
    int y = 0;
    MouseButton button = MouseButton::Left;
    uint16_t key = 0;
    int64_t finger = 0;  // tells the fingers on the screen apart while they touch it
    bool alt = false;  // KeyDown: an Alt key was held
};

// A frame the toolkit composes into: 32-bit pixels 0xAARRGGBB, row by row.
struct FrameBuffer {
    uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;  // in pixels
    uint32_t* row(int y) const { return pixels + static_cast<ptrdiff_t>(y) * pitch; }
};

// One frame of an animated pointer: 32-bit pixels 0xAARRGGBB with straight alpha.
struct PointerImage {
    int width = 0;
    int height = 0;
    int hotX = 0;
    int hotY = 0;
    std::vector<uint32_t> pixels;
};

// The animated pointer as the game shows it: frames in play order, each with its duration.
struct AnimatedPointer {
    std::vector<PointerImage> images;
    struct Step {
        size_t image = 0;
        uint32_t durationMs = 0;
    };
    std::vector<Step> steps;
};

// The desktop's standard pointers.
enum class PointerShape { Arrow, Hand };

// The pointer as the game draws it into its own frame, where the desktop cannot move its pointer:
// where it is, and the animated pointer's image shown now. Without an animated pointer the program
// draws the shape it chose for what lies under the pointer.
struct DrawnPointer {
    Point at;  // the hot spot, in window coordinates
    std::shared_ptr<const AnimatedPointer> animated;  // nullptr: none runs
    size_t image = 0;
    friend bool operator==(const DrawnPointer&, const DrawnPointer&) = default;
};

class Platform {
public:
    virtual ~Platform() = default;

    // Time. The tick count wraps at 2^32 milliseconds.
    virtual uint32_t ticks() = 0;
    virtual void sleep(uint32_t ms) = 0;  // blocks; no event is handled meanwhile

    // Events. pollEvent takes the next event if there is one; waitEvent returns when an
    // event is pending or timeoutMs have passed, whichever comes first.
    virtual bool pollEvent(Event& event) = 0;
    virtual void waitEvent(uint32_t timeoutMs) = 0;

    // The screen is the primary monitor (the first one where the desktop names none), in device
    // pixels. Every position crossing this interface is in the window's own coordinates: (0,0) is
    // the screen's top-left corner, wherever the monitor sits in the desktop.
    virtual Size screenSize() = 0;  // read at each use
    // The scale factor: the parent's choice, else the desktop's (GDK_SCALE, Xft.dpi / 96 to a
    // quarter), else 1.
    virtual double desktopScale() = 0;

    // Pointer in window coordinates. setPointerPos keeps the pointer on the screen.
    virtual Point pointerPos() = 0;
    virtual void setPointerPos(Point p) = 0;
    // A count: -1 per hide, +1 per show; visible while the count is 0 or more. Returns the new count.
    virtual int showPointer(bool show) = 0;
    // Shown everywhere in place of the standard pointers while set; nullptr: the standard ones again.
    virtual void setAnimatedPointer(std::shared_ptr<const AnimatedPointer> pointer) = 0;
    // The standard pointer shown while no animated pointer is set; the program chooses it for what
    // lies under the pointer. The arrow until told otherwise.
    virtual void setPointerShape(PointerShape shape) = 0;
    // Where the desktop refuses to move its pointer (native Wayland), its pointer is locked while
    // the desktop is (lockDesktop), and the program's own, moved by the player's relative motion,
    // is drawn into the frame by the program: where, and which animated image, or nothing while
    // the desktop shows the pointer or the pointer is hidden.
    virtual std::optional<DrawnPointer> drawnPointer() = 0;

    // The window: one borderless window covering the screen. While the desktop is locked the
    // pointer stays inside it.
    virtual void createWindow(const std::string& title, const Rect& bounds) = 0;
    virtual void setWindowBounds(const Rect& bounds) = 0;
    virtual FrameBuffer frame() = 0;  // valid until the next setWindowBounds or present
    virtual void present(const std::vector<Rect>& rects) = 0;
    virtual void raiseWindow() = 0;     // top of the window order and active
    virtual void minimiseWindow() = 0;  // minimised, still the active window
    virtual void restoreWindow() = 0;   // visible and active again, same size and place
    virtual void destroyWindow() = 0;
    virtual bool windowExists() = 0;

    // The desktop lock: the window stays above every other and keeps the keyboard and the pointer,
    // so that no desktop shortcut or click elsewhere takes the game away. Kept for a window made later.
    virtual void lockDesktop(bool lock) = 0;
    // While on, neither the screen saver nor the display's blanking starts.
    virtual void inhibitScreenSaver(bool inhibit) = 0;

    // Sound: one at a time, asynchronous, any error ignored.
    virtual void stopSound() = 0;
    virtual void playSoundFile(const std::string& path) = 0;
    // The data stays valid until the process ends.
    virtual void playSoundMemory(const uint8_t* data, size_t size) = 0;

    // Files.
    virtual std::string programPath() = 0;
    virtual bool setCurrentDirectory(const std::string& path) = 0;

    // Ends the process with the code after destroying the window. The headless backend
    // unwinds to its test driver instead of ending the test process.
    [[noreturn]] virtual void exitProcess(int code) = 0;
};

// Thrown by a backend's exitProcess to unwind to the program's top; nothing may swallow it.
struct ProcessExit {
    int code = 0;
};

} // namespace platform
