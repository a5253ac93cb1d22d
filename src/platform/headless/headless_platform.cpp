// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/headless/headless_platform.h"

#include <unistd.h>

#include <algorithm>
#include <climits>

namespace platform::headless {

HeadlessPlatform::HeadlessPlatform(Size screen, uint32_t startTicks) : screen_(screen), startTicks_(startTicks)
{
    char buffer[PATH_MAX];
    if (getcwd(buffer, sizeof buffer))
        currentDirectory_ = buffer;
    startDirectory_ = currentDirectory_;
}

HeadlessPlatform::~HeadlessPlatform()
{
    if (thread_.joinable()) {
        {
            std::unique_lock lock(mutex_);
            abandon_ = true;
            programsTurn_ = true;
        }
        turnChanged_.notify_all();
        thread_.join();
    }
    if (currentDirectory_ != startDirectory_ && chdir(startDirectory_.c_str()) != 0)
        note("could not return to " + startDirectory_);
}

// --- The test's side ------------------------------------------------------------------------

void HeadlessPlatform::start(std::function<int()> program)
{
    thread_ = std::thread([this, program = std::move(program)] {
        {
            std::unique_lock lock(mutex_);
            turnChanged_.wait(lock, [this] { return programsTurn_; });
        }
        try {
            if (!abandon_)
                exitCode_ = program();
        } catch (const ProcessExit& exit) {
            exitCode_ = exit.code;
        } catch (const Abandoned&) {
        } catch (...) {
            failure_ = std::current_exception();
        }
        std::unique_lock lock(mutex_);
        finished_ = true;
        programsTurn_ = false;
        turnChanged_.notify_all();
    });
}

void HeadlessPlatform::runFor(uint32_t ms)
{
    if (finished_ || !thread_.joinable())
        return;
    deadline_ = now_ + ms;
    handOver(true);
    if (failure_) {
        auto failure = failure_;
        failure_ = nullptr;
        std::rethrow_exception(failure);
    }
}

void HeadlessPlatform::handOver(bool toProgram)
{
    std::unique_lock lock(mutex_);
    programsTurn_ = toProgram;
    turnChanged_.notify_all();
    turnChanged_.wait(lock, [&] { return programsTurn_ != toProgram || finished_; });
}

void HeadlessPlatform::park()
{
    handOver(false);
    if (abandon_)
        throw Abandoned{};
}

void HeadlessPlatform::moveTo(Point p)
{
    setPointerPosRaw(p);
    post({Event::Type::PointerMove, pointer_.x, pointer_.y});
}

void HeadlessPlatform::moveBy(int dx, int dy)
{
    setPointerPosRaw({pointer_.x + dx, pointer_.y + dy});
    post({Event::Type::PointerMove, pointer_.x, pointer_.y});
}

void HeadlessPlatform::buttonDown(MouseButton button)
{
    Event e{Event::Type::ButtonDown, pointer_.x, pointer_.y};
    e.button = button;
    post(e);
}

void HeadlessPlatform::buttonUp(MouseButton button)
{
    Event e{Event::Type::ButtonUp, pointer_.x, pointer_.y};
    e.button = button;
    post(e);
}

void HeadlessPlatform::postFinger(Event::Type type, int64_t finger, Point p)
{
    Event e{type, p.x, p.y};
    e.finger = finger;
    post(e);
}

void HeadlessPlatform::keyDown(uint16_t key, bool alt)
{
    Event e{Event::Type::KeyDown};
    e.key = key;
    e.alt = alt;
    post(e);
}

void HeadlessPlatform::post(Event event) { events_.push_back(event); }

uint32_t HeadlessPlatform::pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= frameWidth_ || y >= frameHeight_)
        return 0;
    return frame_[size_t(y) * size_t(frameWidth_) + size_t(x)];
}

// --- Time and events ------------------------------------------------------------------------

void HeadlessPlatform::advanceTo(uint64_t target, bool stopAtEvent)
{
    while (true) {
        if (stopAtEvent && !events_.empty())
            return;
        if (now_ >= target)
            return;
        if (!thread_.joinable()) {
            // No program thread: the caller drives the clock itself.
            now_ = target;
            return;
        }
        if (now_ >= deadline_) {
            park();
            // The test may have changed the program's state meanwhile: let a wait look again.
            if (stopAtEvent)
                return;
            continue;
        }
        now_ = std::min(target, deadline_);
    }
}

void HeadlessPlatform::sleep(uint32_t ms)
{
    note("sleep " + std::to_string(ms));
    advanceTo(now_ + ms, false);
}

void HeadlessPlatform::waitEvent(uint32_t timeoutMs)
{
    // A drawn animated pointer ends the wait at its next step, to be drawn again.
    if (drawnPointer() && animation_.running()) {
        animation_.advance(ticks());
        timeoutMs = std::min(timeoutMs, std::max(animation_.msToNextStep(ticks()), 1u));
    }
    // A wait without end still parks at the deadline, so the test gets its turn.
    const uint64_t target = timeoutMs == UINT32_MAX ? UINT64_MAX : now_ + timeoutMs;
    advanceTo(target, true);
}

bool HeadlessPlatform::pollEvent(Event& event)
{
    if (events_.empty())
        return false;
    event = events_.front();
    events_.pop_front();
    return true;
}

// --- Pointer ----------------------------------------------------------------------------------

void HeadlessPlatform::setPointerPosRaw(Point p)
{
    pointer_ = holdOnScreen(p, screen_);
}

void HeadlessPlatform::setPointerPos(Point p)
{
    setPointerPosRaw(p);
    note("pointer " + std::to_string(pointer_.x) + "," + std::to_string(pointer_.y));
}

int HeadlessPlatform::showPointer(bool show)
{
    showCount_ += show ? 1 : -1;
    note("pointer count " + std::to_string(showCount_));
    return showCount_;
}

void HeadlessPlatform::setAnimatedPointer(std::shared_ptr<const AnimatedPointer> pointer)
{
    animatedPointer_ = std::move(pointer);
    animation_.start(animatedPointer_, ticks());
    note(animatedPointer_ ? "animated pointer" : "standard pointer");
}

std::optional<DrawnPointer> HeadlessPlatform::drawnPointer()
{
    if (!drawsPointer_ || !desktopLocked_ || !windowExists_ || showCount_ < 0)
        return std::nullopt;
    animation_.advance(ticks());
    return animation_.drawnAt(pointer_);
}

// --- Window -----------------------------------------------------------------------------------

void HeadlessPlatform::createWindow(const std::string& title, const Rect& bounds)
{
    note("window " + title);
    windowExists_ = true;
    minimised_ = false;
    setWindowBounds(bounds);
}

void HeadlessPlatform::setWindowBounds(const Rect& bounds)
{
    frameWidth_ = std::max(bounds.width, 0);
    frameHeight_ = std::max(bounds.height, 0);
    frame_.assign(size_t(frameWidth_) * size_t(frameHeight_), 0);
}

FrameBuffer HeadlessPlatform::frame() { return {frame_.data(), frameWidth_, frameHeight_, frameWidth_}; }

void HeadlessPlatform::present(const std::vector<Rect>&) { ++presentCount_; }

void HeadlessPlatform::raiseWindow() { note("raise"); minimised_ = false; }

void HeadlessPlatform::minimiseWindow() { note("minimise"); minimised_ = true; }

void HeadlessPlatform::restoreWindow() { note("restore"); minimised_ = false; }

void HeadlessPlatform::destroyWindow()
{
    if (!windowExists_)
        return;
    note("destroy window");
    windowExists_ = false;
}

// --- Desktop ----------------------------------------------------------------------------------

void HeadlessPlatform::lockDesktop(bool lock)
{
    desktopLocked_ = lock;
    note(lock ? "desktop lock" : "desktop unlock");
}

void HeadlessPlatform::inhibitScreenSaver(bool inhibit)
{
    screenSaverInhibited_ = inhibit;
    note(inhibit ? "screen saver inhibited" : "screen saver allowed");
}

void HeadlessPlatform::stopSound() { note("sound stop"); }

void HeadlessPlatform::playSoundFile(const std::string& path) { note("sound file " + path); }

void HeadlessPlatform::playSoundMemory(const uint8_t*, size_t size) { note("sound memory " + std::to_string(size)); }

bool HeadlessPlatform::setCurrentDirectory(const std::string& path)
{
    if (chdir(path.c_str()) != 0)
        return false;
    currentDirectory_ = path;
    return true;
}

void HeadlessPlatform::exitProcess(int code)
{
    note("exit " + std::to_string(code));
    throw ProcessExit{code};
}

} // namespace platform::headless
