// SPDX-License-Identifier: GPL-3.0-or-later
// The test backend: a virtual clock, a scripted input queue, an in-memory frame and a record
// of everything the program asked of the desktop.
//
// The program runs on a thread of its own, but never at the same time as the test: the test
// hands it the turn with runFor(ms), and the program hands it back when its virtual clock
// reaches the end of that time (inside a wait or a sleep) or when it ends. Time advances only
// through waits and sleeps, so a whole 300-second round runs in milliseconds.
#pragma once

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/platform.h"
#include "platform/pointer_animation.h"

namespace platform::headless {

class HeadlessPlatform final : public Platform {
public:
    explicit HeadlessPlatform(Size screen = {1024, 768}, uint32_t startTicks = 0);
    ~HeadlessPlatform() override;

    // --- The test's side ---------------------------------------------------------------
    // Starts the program on its thread; it runs only inside runFor. Its result is the exit code.
    void start(std::function<int()> program);
    // Lets the program run for ms of virtual time, or until it ends.
    void runFor(uint32_t ms);
    bool finished() const { return finished_; }
    std::optional<int> exitCode() const { return exitCode_; }

    void moveTo(Point p);  // the player moves the mouse
    // The player moves the mouse by (dx, dy) from wherever the pointer is, as the desktop reports
    // motion while its pointer is locked.
    void moveBy(int dx, int dy);
    void buttonDown(MouseButton button);
    void buttonUp(MouseButton button);
    void click(MouseButton button) { buttonDown(button); buttonUp(button); }
    // A finger on the touch screen, at a place in window coordinates; it moves no pointer by itself.
    void fingerDown(int64_t finger, Point p) { postFinger(Event::Type::FingerDown, finger, p); }
    void fingerMove(int64_t finger, Point p) { postFinger(Event::Type::FingerMove, finger, p); }
    void fingerUp(int64_t finger, Point p) { postFinger(Event::Type::FingerUp, finger, p); }
    void keyDown(uint16_t key, bool alt = false);
    void post(Event event);

    uint32_t pixel(int x, int y) const;
    Size frameSize() const { return {frameWidth_, frameHeight_}; }
    const std::vector<uint32_t>& framePixels() const { return frame_; }
    uint64_t now() const { return now_; }

    // Everything asked of the desktop, in order: "sound file <path>", "desktop lock", ...
    const std::vector<std::string>& log() const { return log_; }
    void note(const std::string& line) { log_.push_back(line); }
    int pointerShowCount() const { return showCount_; }
    bool desktopLocked() const { return desktopLocked_; }
    bool screenSaverInhibited() const { return screenSaverInhibited_; }
    bool windowVisible() const { return windowExists_ && !minimised_; }
    const std::shared_ptr<const AnimatedPointer>& animatedPointer() const { return animatedPointer_; }
    PointerShape pointerShape() const { return pointerShape_; }
    void setScreenSize(Size size) { screen_ = size; }
    // The monitors change while the program runs: a new screen size, and the event that says so.
    void changeScreen(Size size) { screen_ = size; post({Event::Type::ScreenChange}); }
    void setDesktopScale(double scale) { desktopScale_ = scale; }
    // A desktop that cannot move its pointer (native Wayland): while it is locked the program draws its own.
    void setDrawsPointer(bool draws) { drawsPointer_ = draws; }
    void setProgramPath(std::string path) { programPath_ = std::move(path); }
    const std::string& currentDirectory() const { return currentDirectory_; }

    // --- The program's side: the desktop services -------------------------------------
    uint32_t ticks() override { return uint32_t(startTicks_ + now_); }
    void sleep(uint32_t ms) override;
    bool pollEvent(Event& event) override;
    void waitEvent(uint32_t timeoutMs) override;
    Size screenSize() override { return screen_; }
    double desktopScale() override { return desktopScale_; }
    Point pointerPos() override { return pointer_; }
    void setPointerPos(Point p) override;
    int showPointer(bool show) override;
    void setAnimatedPointer(std::shared_ptr<const AnimatedPointer> pointer) override;
    void setPointerShape(PointerShape shape) override { pointerShape_ = shape; }
    std::optional<DrawnPointer> drawnPointer() override;
    void createWindow(const std::string& title, const Rect& bounds) override;
    void setWindowBounds(const Rect& bounds) override;
    FrameBuffer frame() override;
    void present(const std::vector<Rect>& rects) override;
    void raiseWindow() override;
    void minimiseWindow() override;
    void restoreWindow() override;
    void destroyWindow() override;
    bool windowExists() override { return windowExists_; }
    void lockDesktop(bool lock) override;
    void inhibitScreenSaver(bool inhibit) override;
    void stopSound() override;
    void playSoundFile(const std::string& path) override;
    void playSoundMemory(const uint8_t* data, size_t size) override;
    std::string programPath() override { return programPath_; }
    bool setCurrentDirectory(const std::string& path) override;
    [[noreturn]] void exitProcess(int code) override;

    size_t presentCount() const { return presentCount_; }

private:
    struct Abandoned {};  // unwinds a program the test no longer runs
    void advanceTo(uint64_t target, bool stopAtEvent);
    void setPointerPosRaw(Point p);
    void postFinger(Event::Type type, int64_t finger, Point p);
    void park();
    void handOver(bool toProgram);

    Size screen_;
    double desktopScale_ = 1.0;
    uint64_t startTicks_;
    uint64_t now_ = 0;
    uint64_t deadline_ = 0;
    std::deque<Event> events_;
    Point pointer_;
    int showCount_ = 0;
    std::shared_ptr<const AnimatedPointer> animatedPointer_;
    PointerAnimation animation_;
    bool drawsPointer_ = false;
    PointerShape pointerShape_ = PointerShape::Arrow;
    bool windowExists_ = false;
    bool minimised_ = false;
    int frameWidth_ = 0;
    int frameHeight_ = 0;
    std::vector<uint32_t> frame_;
    size_t presentCount_ = 0;
    bool desktopLocked_ = false;
    bool screenSaverInhibited_ = false;
    std::string programPath_ = "/opt/hennix/hennix";
    std::string currentDirectory_ = "/";
    std::string startDirectory_;
    std::vector<std::string> log_;

    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable turnChanged_;
    bool programsTurn_ = false;
    bool abandon_ = false;
    bool finished_ = false;
    std::optional<int> exitCode_;
    std::exception_ptr failure_;
};

} // namespace platform::headless
