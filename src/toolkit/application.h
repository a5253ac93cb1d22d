// SPDX-License-Identifier: GPL-3.0-or-later
// The application object: the one message loop, timers, message boxes and the error box.
//
// Input from the platform is queued in arrival order; pointer moves are coalesced into one
// pending move at the pointer's current place, and a move made by the program marks one too.
// A finger's moves are not coalesced: it drives the pointer through every place it reports (see
// Fingers).
// processMessages() dispatches everything pending (input, then paint, then due timers, at most
// one tick per timer) and returns. run() adds the idle work, the pointer-enter check, and waits
// for the next event or timer without spinning.
#pragma once

#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "toolkit/bitmap.h"
#include "toolkit/fingers.h"
#include "toolkit/scale.h"
#include "toolkit/text.h"

namespace toolkit {

class Form;
class Timer;
class ApplicationEvents;
class MessageDialog;
class ModalBox;
class InputReceiver;

class Application {
public:
    // `fonts` make the text renderer when the first text is drawn; `pictureMemory` is where
    // pictures are made (the start-up's read-ahead made one before the application existed).
    explicit Application(platform::Platform& platform, FontsLoading fonts = {}, std::shared_ptr<PictureMemory> pictureMemory = nullptr);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    platform::Platform& platform() const { return platform_; }
    TextRenderer& text();
    // Where the pictures of the program's windows are made: their large blocks are mapped, and the
    // one given up last is kept for the next until the loop waits (toolkit/large_blocks.h).
    PixelAllocator pictureMemory() const { return PixelAllocator(pictureMemory_); }

    const std::string& title() const { return title_; }
    void setTitle(std::string title) { title_ = std::move(title); }

    // The first form registered becomes the main window.
    Form* mainForm() const { return mainForm_; }
    void addForm(Form& form);
    void removeForm(Form& form);
    void setApplicationEvents(ApplicationEvents* events) { events_ = events; }

    // Shows the main window, then dispatches messages until a quit request arrives.
    void run();
    // Makes the main window appear and draws its first frame; run() does it first.
    void showMainWindow();
    // Dispatches every pending message, then returns; never runs the idle work.
    void processMessages();
    // Waits until an event is pending, a timer falls due, or maxMs have passed.
    void waitForMessage(uint32_t maxMs);
    void terminate() { terminated_ = true; }
    bool terminated() const { return terminated_; }

    void minimize();
    void restore();

    // The scale the scene is drawn at, the desktop's. The program and its windows see logical
    // pixels only; positions and sizes are turned into the desktop's device pixels and back here
    // and in the canvas, by this scale.
    const Scale& scale() const;

    // Desktop services the program calls through the application.
    uint32_t ticks() const { return platform_.ticks(); }
    Point cursorPos() const { return scale().toLogical(platform_.pointerPos()); }
    // Moves the pointer (held on the screen) and makes a pointer move reach whatever lies under it.
    void setCursorPos(Point p);
    int showCursor(bool show);
    // The finger on the screen, if any, did its work (a hen caught): its lift clicks nothing.
    void spendTouch() { fingers_.spend(); }
    // The pointer of the whole program, shown over every element in place of their own: the
    // animated pointer, or the standard arrow where it is nullptr (a pointer that could not be read).
    void setProgramPointer(std::shared_ptr<const platform::AnimatedPointer> pointer);
    bool hasProgramPointer() const { return programPointerSet_; }
    Size screenSize() const { return scale().logicalScreen(); }
    // The window's place and size on the desktop, for a window with these logical bounds.
    Rect windowBounds(const Rect& bounds) const { return scale().toDevice(bounds); }

    // A modal box: the window takes no input while it is open; timers go on.
    // With a closing word, the box closes only when it is typed (MessageDialog::closeOnlyByTyping).
    void messageBox(const std::string& text, const std::string& caption, unsigned flags, const std::string& closingWord = {});
    // Alt+Esc, which desktops take for switching windows, is not taken as Esc.
    void ignoreAltEscape(bool ignore) { altEscapeIgnored_ = ignore; }
    // The standard error box: the application title as caption, the text with a full stop.
    void showException(const std::exception& error);
    const MessageDialog* activeDialog() const;

    // Every message box and every error box, as "box <caption> | <text>", for replay logs.
    std::function<void(const std::string&)> trace;

    void addTimer(Timer& timer);
    void removeTimer(Timer& timer);

private:
    void pumpEvents();
    bool dispatchOne();
    void dispatchInput(const platform::Event& event);
    void dispatchFinger(const platform::Event& event);
    // The top of the stack of receivers: the latest modal box, else the main window.
    InputReceiver* inputReceiver() const;
    bool dispatchDueTimer();
    uint32_t timeToNextTimer() const;
    uint32_t idle();  // the pointer-enter check and tooltips; returns when it wants to run again
    template <class F> void guarded(F&& handler);
    void readScale();

    platform::Platform& platform_;
    mutable Scale scale_;
    FontsLoading fontsLoading_;
    std::unique_ptr<TextRenderer> text_;
    std::shared_ptr<PictureMemory> pictureMemory_;
    std::string title_;
    Form* mainForm_ = nullptr;
    std::vector<Form*> forms_;
    ApplicationEvents* events_ = nullptr;
    std::vector<Timer*> timers_;
    size_t nextTimer_ = 0;  // round-robin start, so one busy timer cannot starve the others
    std::deque<platform::Event> queue_;
    Fingers fingers_;
    int dispatching_ = 0;  // input, paint and timer messages being handled, nested ones included
    bool movePending_ = false;
    bool programPointerSet_ = false;
    // The device pixel where the player left the pointer, and where the program's last move put it.
    Point playerPointer_;
    std::optional<Point> programMove_;
    bool terminated_ = false;
    bool active_ = true;
    bool altEscapeIgnored_ = false;
    std::vector<ModalBox*> modalBoxes_; // the open ones, the latest last
    std::vector<std::string> pendingErrors_;
};

} // namespace toolkit
