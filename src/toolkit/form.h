// SPDX-License-Identifier: GPL-3.0-or-later
// A window: its elements in creation order, drawing, pointer routing and the pointer-enter check.
#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "toolkit/element.h"
#include "toolkit/colors.h"
#include "toolkit/input_receiver.h"
#include "toolkit/pointer_layer.h"

namespace toolkit {

class Application;
class Timer;
class MessageDialog;

// p * q / r rounded to the nearest integer, halves away from zero.
int mulDiv(int p, int q, int r);

class Form : public InputReceiver {
public:
    Form(Application& application, std::string name, const Rect& bounds);
    virtual ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    Application& application() const { return application_; }
    const std::string& name() const { return name_; }

    // Makes a component owned by the window; elements are drawn in the order they are made.
    template <class T, class... Args>
    T& make(Args&&... args)
    {
        auto owned = std::make_unique<T>(*this, std::forward<Args>(args)...);
        T& ref = *owned;
        adopt(std::move(owned));
        return ref;
    }
    Component* findComponent(std::string_view name) const;
    const std::vector<Element*>& elements() const { return elements_; }

    const Rect& bounds() const { return bounds_; }
    int clientWidth() const { return bounds_.width; }
    int clientHeight() const { return bounds_.height; }
    void setBounds(const Rect& bounds);
    uint32_t color() const { return color_; }
    void setColor(uint32_t color);
    // Every repaint is composed off screen and shown in one piece; kept for the program's sake.
    void setDoubleBuffered(bool on) { doubleBuffered_ = on; }
    bool doubleBuffered() const { return doubleBuffered_; }

    // Drawing. Areas are logical pixels, and turned into the device pixels that are repainted.
    void invalidate(const Rect& area);
    void invalidateAll() { invalidate({0, 0, bounds_.width, bounds_.height}); }
    bool needsPaint() const { return !dirty_.empty(); }
    // Repaints every invalid part before returning.
    void repaintNow();

    // The topmost element under the point: a progress bar first, then the others from the top
    // down, hidden ones skipped, disabled ones only when asked for.
    Element* elementAt(Point p, bool includeDisabled) const;

    // Events of the window itself.
    std::function<void(Form&)> onCreate;
    std::function<void(Form&)> onDestroy;
    std::function<void(Form&, uint16_t& key)> onKeyDown;  // sees every key first (key preview)
    std::function<void(Form&, int x, int y)> onMouseMove;
    std::function<void(Form&, MouseButton, int x, int y)> onMouseUp;
    std::function<void(Form&, Element* entered)> onMouseEnter;
    // The monitors changed: the screen may have another size now.
    std::function<void(Form&)> onScreenChange;
    // The desktop asks to close the window: the program ends unless the handler clears canClose.
    std::function<void(Form&, bool& canClose)> onCloseQuery;

    // Runs onCreate; an error leaving it goes to the standard error box and the window stays.
    void create();
    // Runs onDestroy once; the owner calls it before the window goes.
    void destroy();
    bool destroyed() const { return destroyed_; }

    // For the message loop, while no modal box is open.
    void pointerMove(Point p) override;
    void buttonDown(MouseButton button, Point p) override;
    void buttonUp(MouseButton button, Point p) override;
    void keyDown(uint16_t key) override;
    void checkPointerEnter(Point p);
    // The next pointer-enter check reports what lies under the pointer even if it found that last time.
    void forgetEntered() { enterForgotten_ = true; }
    // The check takes what lies at p as found, without reporting it.
    void takeEntered(Point p);
    bool buttonHeld() const { return capture_.active; }
    void paint();
    // Tells the desktop the pointer's shape for what lies under it now, and where the program
    // draws the pointer, marks where it was and where it is now for repainting when it moved or
    // changed, and says so. The message loop calls it before it looks for painting to do.
    bool followPointer();
    // A message box above the window; it ends a hint shown, which would otherwise lie above the box.
    void setOverlay(const MessageDialog* dialog)
    {
        endHint();
        overlays_.push_back(dialog);
        invalidateAll();
    }
    void removeOverlay(const MessageDialog* dialog);
    // Shows the hint of the element under the resting pointer after a moment, and hides it
    // after a while or when the pointer moves on. Returns the milliseconds until it next needs a look.
    uint32_t updateTooltip(uint32_t now, Point pointer);
    bool hintShown() const { return tooltip_ != nullptr; }

private:
    void adopt(std::unique_ptr<Component> component);
    void composeInto(const Rect& area);
    platform::PointerShape pointerShape() const;
    void updateHover(Element* element);
    // Takes the hint away, as a button or key does on the desktop: it comes back only when the
    // pointer rests on another element.
    void endHint();
    void setTooltip(const Rect& area, std::shared_ptr<const Bitmap> picture);
    void invalidateDevice(const Rect& area);
    const Scale& scale() const;

    Application& application_;
    std::string name_;
    Rect bounds_;
    uint32_t color_ = colors::BtnFace;
    bool doubleBuffered_ = false;
    bool destroyed_ = false;

    std::vector<std::unique_ptr<Component>> components_;
    std::vector<Element*> elements_;  // creation order

    std::vector<Rect> dirty_;  // device pixels
    std::vector<const MessageDialog*> overlays_;
    Rect tooltipArea_;  // device pixels
    std::shared_ptr<const Bitmap> tooltip_;
    platform::PointerShape shape_ = platform::PointerShape::Arrow;  // as last told to the desktop
    PointerLayer pointer_;

    struct Capture {
        bool active = false;
        Element* element = nullptr;  // nullptr: the window itself
    } capture_;
    Element* hovered_ = nullptr;      // for buttons' hot state and tooltips
    uint32_t hoveredSince_ = 0;
    bool tooltipShown_ = false;
    Element* lastEntered_ = nullptr;  // what the pointer-enter check found last time
    bool enterChecked_ = false;
    bool enterForgotten_ = false;
};

} // namespace toolkit
