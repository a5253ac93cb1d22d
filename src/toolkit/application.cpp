// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/application.h"

#include <algorithm>
#include <limits>

#include "toolkit/action.h"
#include "toolkit/form.h"
#include "toolkit/large_blocks.h"
#include "toolkit/message_box.h"
#include "toolkit/text.h"
#include "toolkit/timer.h"

namespace toolkit {

using platform::Event;

namespace {
constexpr uint32_t Forever = std::numeric_limits<uint32_t>::max();

bool isFinger(const Event& event)
{
    return event.type == Event::Type::FingerDown || event.type == Event::Type::FingerMove || event.type == Event::Type::FingerUp;
}

struct Nested {
    int& depth;
    explicit Nested(int& d) : depth(d) { ++depth; }
    ~Nested() { --depth; }
};
} // namespace

// A message box open above the main window: it takes the input, and its button, drawn into the
// window's frame, is drawn again as the pointer moves over it and presses it.
class ModalBox final : public InputReceiver {
public:
    ModalBox(Application& application, MessageDialog& dialog) : application_(application), dialog_(dialog) { }
    MessageDialog& dialog() const { return dialog_; }

    void pointerMove(Point p) override
    {
        dialog_.pointerMove(p);
        redrawButton();
    }
    void buttonDown(MouseButton button, Point p) override
    {
        dialog_.buttonDown(button, p);
        redrawButton();
    }
    void buttonUp(MouseButton button, Point p) override
    {
        dialog_.buttonUp(button, p);
        redrawButton();
    }
    void keyDown(uint16_t key) override { dialog_.keyDown(key); }

private:
    void redrawButton()
    {
        if (Form* form = application_.mainForm())
            form->invalidate(application_.scale().toLogical(dialog_.okButton()));
    }

    Application& application_;
    MessageDialog& dialog_;
};

Application::Application(platform::Platform& platform, FontsLoading fonts, std::shared_ptr<PictureMemory> pictureMemory)
    : platform_(platform)
    , fontsLoading_(std::move(fonts))
    , pictureMemory_(pictureMemory ? std::move(pictureMemory) : std::make_shared<PictureMemory>())
{
    readScale();
}

void Application::readScale() { scale_ = Scale(platform_.desktopScale(), platform_.screenSize()); }

const Scale& Application::scale() const
{
    // The screen's size is read at each use; the desktop's scale when the monitors change.
    const Size screen = platform_.screenSize();
    if (screen != scale_.deviceScreen())
        scale_ = Scale(scale_.factor(), screen);
    return scale_;
}

Application::~Application() = default;

TextRenderer& Application::text()
{
    if (!text_)
        text_ = fontsLoading_.take();
    return *text_;
}

void Application::addForm(Form& form)
{
    forms_.push_back(&form);
    if (!mainForm_)
        mainForm_ = &form;
}

void Application::removeForm(Form& form)
{
    forms_.erase(std::remove(forms_.begin(), forms_.end(), &form), forms_.end());
    if (mainForm_ == &form)
        mainForm_ = nullptr;
}

void Application::addTimer(Timer& timer) { timers_.push_back(&timer); }

void Application::removeTimer(Timer& timer)
{
    timers_.erase(std::remove(timers_.begin(), timers_.end(), &timer), timers_.end());
    nextTimer_ = 0;
}

template <class F> void Application::guarded(F&& handler)
{
    try {
        handler();
    } catch (const std::exception& error) {
        showException(error);
    }
}

void Application::showMainWindow()
{
    if (!mainForm_ || platform_.windowExists())
        return;
    platform_.createWindow(title_, windowBounds(mainForm_->bounds()));
    mainForm_->invalidateAll();
    mainForm_->repaintNow();
    // Errors raised while the window was being made are shown once it is there to show them.
    auto errors = std::move(pendingErrors_);
    pendingErrors_.clear();
    for (const std::string& text : errors)
        messageBox(text, title_, box::IconError | box::Ok);
}

void Application::run()
{
    showMainWindow();
    while (!terminated_) {
        processMessages();
        if (terminated_)
            break;
        const uint32_t wake = idle();
        if (queue_.empty() && !movePending_ && !(mainForm_ && mainForm_->needsPaint()))
            waitForMessage(wake);
    }
}

void Application::pumpEvents()
{
    Event event;
    while (platform_.pollEvent(event)) {
        if (isFinger(event)) {
            queue_.push_back(event);  // in device pixels, which the pointer is put at
            continue;
        }
        const Point at = scale().toLogical(Point{event.x, event.y});
        event.x = at.x;
        event.y = at.y;
        if (event.type == Event::Type::PointerMove) {
            // Moves are coalesced: one move stands for all, dispatched at the pointer's place then.
            movePending_ = false;
            if (!queue_.empty() && queue_.back().type == Event::Type::PointerMove)
                continue;
        }
        queue_.push_back(event);
    }
}

void Application::processMessages()
{
    pumpEvents();
    while (dispatchOne())
        pumpEvents();
}

bool Application::dispatchOne()
{
    Nested dispatching(dispatching_);
    if (!queue_.empty()) {
        const Event event = queue_.front();
        queue_.pop_front();
        dispatchInput(event);
        return true;
    }
    if (movePending_) {
        movePending_ = false;
        dispatchInput(Event{Event::Type::PointerMove});
        return true;
    }
    if (mainForm_)
        mainForm_->followPointer();
    if (mainForm_ && mainForm_->needsPaint() && platform_.windowExists()) {
        mainForm_->paint();
        return true;
    }
    return dispatchDueTimer();
}

InputReceiver* Application::inputReceiver() const
{
    if (!modalBoxes_.empty())
        return modalBoxes_.back();
    return mainForm_;
}

const MessageDialog* Application::activeDialog() const { return modalBoxes_.empty() ? nullptr : &modalBoxes_.back()->dialog(); }

void Application::dispatchInput(const Event& event)
{
    Form* form = mainForm_;
    InputReceiver* receiver = inputReceiver();
    switch (event.type) {
    case Event::Type::PointerMove:
        if (receiver) {
            const Point p = cursorPos();
            guarded([&] { receiver->pointerMove(p); });
        }
        break;
    case Event::Type::ButtonDown:
        if (receiver)
            guarded([&] { receiver->buttonDown(event.button, {event.x, event.y}); });
        break;
    case Event::Type::ButtonUp:
        if (receiver)
            guarded([&] { receiver->buttonUp(event.button, {event.x, event.y}); });
        break;
    case Event::Type::KeyDown:
        if (event.alt && event.key == platform::vk::Escape && altEscapeIgnored_)
            break;
        if (receiver)
            guarded([&] { receiver->keyDown(event.key); });
        break;
    case Event::Type::CloseRequest: {
        bool canClose = true;
        if (form && form->onCloseQuery)
            guarded([&] { form->onCloseQuery(*form, canClose); });
        // Closed from outside: the same road as the game's own end.
        if (canClose)
            platform_.exitProcess(0);
        break;
    }
    case Event::Type::End:
        platform_.exitProcess(0);
        break;
    case Event::Type::Deactivate:
        active_ = false;
        fingers_.cancel();
        if (events_ && events_->onDeactivate)
            guarded([&] { events_->onDeactivate(*events_); });
        break;
    case Event::Type::Activate:
        active_ = true;
        break;
    case Event::Type::Expose:
        if (form)
            form->invalidateAll();
        break;
    case Event::Type::FingerDown:
    case Event::Type::FingerMove:
    case Event::Type::FingerUp:
        dispatchFinger(event);
        break;
    case Event::Type::ScreenChange:
        readScale();
        if (form && form->onScreenChange)
            guarded([&] { form->onScreenChange(*form); });
        if (form)
            form->invalidateAll();
        break;
    }
}

void Application::dispatchFinger(const Event& event)
{
    fingers_.pointerNowAt(cursorPos());
    const Fingers::Step step = fingers_.take(event, scale().length(Fingers::TapDistance));
    if (!step.pointTo)
        return;
    platform_.setPointerPos(*step.pointTo);
    const Point at = cursorPos();
    fingers_.pointerPutAt(at);
    dispatchInput(Event{Event::Type::PointerMove});
    // What the move set off may have moved the pointer elsewhere, spent the touch, or even taken
    // the finger's lift already, when it dispatched messages itself.
    if (step.enter && fingers_.touching() && mainForm_ && modalBoxes_.empty() && cursorPos() == at) {
        // A finger going down enters what it touches, even where the pointer was already. Only
        // when no handler is dispatching messages itself, like the idle check; else that check
        // reports it.
        mainForm_->forgetEntered();
        if (dispatching_ == 1)
            guarded([&] { mainForm_->checkPointerEnter(at); });
    }
    if (step.tap && !fingers_.spent()) {
        Event press{Event::Type::ButtonDown, at.x, at.y};
        dispatchInput(press);
        press.type = Event::Type::ButtonUp;
        dispatchInput(press);
    }
    // A lifted finger enters nothing: the next one comes down from above and enters afresh, so a
    // tap on a hen that became a ball leaves the gate open for the next tap, as the lift's move
    // left it.
    if (event.type == Event::Type::FingerUp && mainForm_ && cursorPos() == at)
        mainForm_->takeEntered(at);
}

bool Application::dispatchDueTimer()
{
    const uint32_t now = platform_.ticks();
    const size_t count = timers_.size();
    for (size_t i = 0; i < count; ++i) {
        const size_t index = (nextTimer_ + i) % count;
        Timer* timer = timers_[index];
        if (timer->due(now)) {
            nextTimer_ = (index + 1) % count;
            guarded([&] { timer->fire(now); });
            return true;
        }
    }
    return false;
}

uint32_t Application::timeToNextTimer() const
{
    const uint32_t now = platform_.ticks();
    uint32_t wait = Forever;
    for (const Timer* timer : timers_)
        if (timer->running()) {
            const int32_t left = int32_t(timer->latestAt() - now);
            wait = std::min(wait, uint32_t(std::max(left, 0)));
        }
    return wait;
}

void Application::waitForMessage(uint32_t maxMs)
{
    if (!queue_.empty() || movePending_)
        return;
    const uint32_t timeout = std::min(maxMs, timeToNextTimer());
    if (timeout == 0)
        return;
    // Whatever was to be drawn is drawn: a picture freed on the way gives its memory back now.
    pictureMemory_->releaseSpare();
    platform_.waitEvent(timeout);
}

uint32_t Application::idle()
{
    if (!mainForm_ || inputReceiver() != mainForm_)
        return Forever;
    Form* form = mainForm_;
    uint32_t wake = Forever;
    guarded([&] {
        form->checkPointerEnter(cursorPos());
        wake = form->updateTooltip(platform_.ticks(), cursorPos());
    });
    return wake;
}

// A logical pixel covers several device pixels above scale 1; the program's moves land on the
// first of them, except a move back into the logical pixel where the player left the pointer, which
// puts it back on the very device pixel. So the motion tick's nudge, there and back, leaves the
// desktop's pointer exactly where it was, and a slow drag is not undone at every tick.
void Application::setCursorPos(Point p)
{
    const Point now = platform_.pointerPos();
    if (!programMove_ || now != *programMove_)
        playerPointer_ = now;  // moved since by the player, or never by the program
    const Point to = scale().toLogical(playerPointer_) == p ? playerPointer_ : scale().toDevice(p);
    platform_.setPointerPos(to);
    programMove_ = platform_.pointerPos();
    if (queue_.empty() || queue_.back().type != Event::Type::PointerMove)
        movePending_ = true;
}

int Application::showCursor(bool show)
{
    const int count = platform_.showPointer(show);
    // A pointer we draw ourselves shows or goes at once, as the desktop's does, even when a
    // blocking sleep follows.
    if (mainForm_ && mainForm_->followPointer())
        mainForm_->paint();
    return count;
}

void Application::setProgramPointer(std::shared_ptr<const platform::AnimatedPointer> pointer)
{
    programPointerSet_ = true;
    platform_.setAnimatedPointer(std::move(pointer));
    if (mainForm_)
        mainForm_->followPointer();
}

void Application::minimize() { platform_.minimiseWindow(); }

void Application::restore() { platform_.restoreWindow(); }

void Application::messageBox(const std::string& text, const std::string& caption, unsigned flags, const std::string& closingWord)
{
    if (trace)
        trace("box " + caption + " | " + text);
    MessageDialog dialog(*this, caption, text, flags);
    if (!closingWord.empty())
        dialog.closeOnlyByTyping(closingWord);
    ModalBox box(*this, dialog);
    modalBoxes_.push_back(&box);
    if (mainForm_)
        mainForm_->setOverlay(&dialog);
    struct Close {
        Application& app;
        ModalBox& box;
        ~Close()
        {
            app.modalBoxes_.erase(std::remove(app.modalBoxes_.begin(), app.modalBoxes_.end(), &box), app.modalBoxes_.end());
            if (app.mainForm_)
                app.mainForm_->removeOverlay(&box.dialog());
        }
    } close{*this, box};
    while (!dialog.closed()) {
        processMessages();
        if (!dialog.closed())
            waitForMessage(Forever);
    }
}

void Application::showException(const std::exception& error)
{
    std::string text = error.what();
    if (text.empty() || text.back() != '.')
        text += '.';
    if (!platform_.windowExists()) {
        pendingErrors_.push_back(text);
        return;
    }
    messageBox(text, title_, box::IconError | box::Ok);
}

} // namespace toolkit
