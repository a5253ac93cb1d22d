// SPDX-License-Identifier: GPL-3.0-or-later
// Visual elements of a window: the common part of pictures, labels, buttons, frames and bars.
#pragma once

#include <functional>

#include "platform/platform.h"
#include "toolkit/bitmap.h"
#include "toolkit/component.h"
#include "toolkit/scale.h"

namespace toolkit {

using platform::MouseButton;

class Canvas;

class Element : public Component {
public:
    Element(Form& owner, std::string name, const Rect& bounds);

    int left() const { return bounds_.x; }
    int top() const { return bounds_.y; }
    int width() const { return bounds_.width; }
    int height() const { return bounds_.height; }
    const Rect& bounds() const { return bounds_; }

    // Every change of place or size repaints the old and the new area; routing uses the
    // new rectangle at once.
    void setBounds(const Rect& bounds);
    void setBounds(int left, int top, int width, int height) { setBounds(Rect{left, top, width, height}); }
    void setLeft(int left) { setBounds(left, top(), width(), height()); }
    void setTop(int top) { setBounds(left(), top, width(), height()); }
    void setWidth(int width) { setBounds(left(), top(), width, height()); }
    void setHeight(int height) { setBounds(left(), top(), width(), height); }

    bool visible() const { return visible_; }
    void setVisible(bool visible);
    void show() { setVisible(true); }
    void hide() { setVisible(false); }

    // A disabled element is drawn as usual, but pointer moves and buttons pass over it.
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }

    int helpContext() const { return helpContext_; }
    void setHelpContext(int value) { helpContext_ = value; }

    // The tooltip text; shown only when showHint is on.
    const std::string& hint() const { return hint_; }
    void setHint(std::string hint) { hint_ = std::move(hint); }
    bool showHint() const { return showHint_; }
    void setShowHint(bool on) { showHint_ = on; }

    // The pointer shows as a hand over the element while it is visible (and as the arrow elsewhere).
    bool handPointer() const { return handPointer_; }
    void setHandPointer(bool on);

    // An element without anchors keeps its centre at the same relative place when the window
    // changes size; anchored ones keep their place relative to the top-left corner.
    bool anchored() const { return anchored_; }
    void setAnchored(bool on) { anchored_ = on; }
    // The window's client area was set, from `before` to `now`, whether or not its size changed:
    // this moves an element without anchors; a label aligned to the client area covers it again.
    virtual void windowResized(Size before, Size now);

    // Progress bars have windows of their own and lie above every other element.
    virtual bool ownWindow() const { return false; }

    void invalidate() const;
    virtual void draw(Canvas& canvas) const = 0;
    // Whether drawing the element at this scale paints every pixel of the device area, so what
    // lies below needs no drawing.
    virtual bool covers(const Rect&, const Scale&) const { return false; }

    // Pointer events, with coordinates relative to the element's top-left corner.
    std::function<void(Element& sender, int x, int y)> onMouseMove;
    std::function<void(Element& sender, MouseButton button, int x, int y)> onMouseDown;
    std::function<void(Element& sender, MouseButton button, int x, int y)> onMouseUp;

    // What the toolkit calls; elements with behaviour of their own (buttons) override them.
    virtual void mouseMove(int x, int y);
    virtual void mouseDown(MouseButton button, int x, int y);
    virtual void mouseUp(MouseButton button, int x, int y);
    virtual void mouseEnter() {}
    virtual void mouseLeave() {}

protected:
    // Called after a change of size, before the repaint.
    virtual void resized() {}

private:
    Rect bounds_;
    bool visible_ = true;
    bool enabled_ = true;
    int helpContext_ = 0;
    std::string hint_;
    bool showHint_ = false;
    bool anchored_ = true;
    bool handPointer_ = false;
};

} // namespace toolkit
