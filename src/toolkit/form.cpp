// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/form.h"

#include <algorithm>

#include "toolkit/action.h"
#include "toolkit/application.h"
#include "toolkit/canvas.h"
#include "toolkit/message_box.h"
#include "toolkit/text.h"
#include "toolkit/tooltip.h"

namespace toolkit {

namespace {
// Beyond this many separate rectangles a repaint composes their bounding box instead.
constexpr size_t MaxDirtyRects = 32;
constexpr uint32_t TooltipDelay = 500;
constexpr uint32_t TooltipShowTime = 5000;
constexpr uint32_t NoWake = 0xFFFFFFFFu;

bool touches(const Rect& a, const Rect& b)
{
    return a.x <= b.right() && b.x <= a.right() && a.y <= b.bottom() && b.y <= a.bottom();
}
} // namespace

Form::Form(Application& application, std::string name, const Rect& bounds) : application_(application), name_(std::move(name)), bounds_(bounds)
{
    application_.addForm(*this);
}

Form::~Form()
{
    destroy();
    // Timers unregister themselves while the components go.
    components_.clear();
    application_.removeForm(*this);
}

void Form::adopt(std::unique_ptr<Component> component)
{
    if (auto* element = dynamic_cast<Element*>(component.get())) {
        elements_.push_back(element);
        element->invalidate();
    }
    if (auto* events = dynamic_cast<ApplicationEvents*>(component.get()))
        application_.setApplicationEvents(events);
    components_.push_back(std::move(component));
}

Component* Form::findComponent(std::string_view name) const
{
    for (const auto& c : components_)
        if (c->name() == name)
            return c.get();
    return nullptr;
}

int mulDiv(int p, int q, int r)
{
    if (r == 0)
        return -1;
    int64_t numerator = int64_t(p) * q;
    int64_t denominator = r;
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    const int64_t half = denominator / 2;
    const int64_t rounded = numerator >= 0 ? (numerator + half) / denominator : -((-numerator + half) / denominator);
    return int(rounded);
}

void Form::setBounds(const Rect& bounds)
{
    if (bounds == bounds_)
        return;
    const Rect old = bounds_;
    bounds_ = bounds;
    for (Element* e : elements_)
        e->windowResized({old.width, old.height}, {bounds.width, bounds.height});
    if (application_.mainForm() == this && application_.platform().windowExists())
        application_.platform().setWindowBounds(application_.windowBounds(bounds_));
    dirty_.clear();
    invalidateAll();
}

void Form::setColor(uint32_t color)
{
    if (color == color_)
        return;
    color_ = color;
    invalidateAll();
}

const Scale& Form::scale() const { return application_.scale(); }

void Form::invalidate(const Rect& area)
{
    const Scale& s = scale();
    invalidateDevice(platform::intersect(s.toDevice(area), s.toDevice(Rect{0, 0, bounds_.width, bounds_.height})));
}

void Form::invalidateDevice(const Rect& r)
{
    if (r.empty())
        return;
    for (const Rect& d : dirty_)
        if (platform::intersect(d, r) == r)
            return;
    dirty_.push_back(r);
}

void Form::removeOverlay(const MessageDialog* dialog)
{
    overlays_.erase(std::remove(overlays_.begin(), overlays_.end(), dialog), overlays_.end());
    invalidateAll();
}

void Form::setTooltip(const Rect& area, std::shared_ptr<const Bitmap> picture)
{
    invalidateDevice(tooltipArea_);
    tooltipArea_ = picture ? area : Rect{};
    tooltip_ = std::move(picture);
    invalidateDevice(tooltipArea_);
}

void Form::repaintNow() { paint(); }

// The hand where the topmost element that takes the pointer asks for it; the arrow elsewhere,
// while a message box is open, and everywhere once the program has set a pointer of its own (its
// animated pointer shows instead, or the arrow where that could not be read).
platform::PointerShape Form::pointerShape() const
{
    if (!overlays_.empty() || application_.hasProgramPointer())
        return platform::PointerShape::Arrow;
    const Element* under = elementAt(application_.cursorPos(), false);
    return under && under->handPointer() ? platform::PointerShape::Hand : platform::PointerShape::Arrow;
}

bool Form::followPointer()
{
    if (application_.mainForm() != this)
        return false;
    platform::Platform& desktop = application_.platform();
    const platform::PointerShape shape = pointerShape();
    if (shape != shape_) {
        shape_ = shape;
        desktop.setPointerShape(shape);
    }
    const std::vector<Rect> changed = pointer_.follow(desktop, scale(), shape);
    for (const Rect& area : changed)
        invalidateDevice(area);
    return !changed.empty();
}

void Form::paint()
{
    platform::Platform& desktop = application_.platform();
    followPointer();
    if (dirty_.empty() || application_.mainForm() != this || !desktop.windowExists())
        return;
    // Overlapping or touching rectangles are composed once, as their union.
    std::vector<Rect> rects = std::move(dirty_);
    dirty_.clear();
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < rects.size() && !merged; ++i)
            for (size_t j = i + 1; j < rects.size() && !merged; ++j)
                if (touches(rects[i], rects[j])) {
                    rects[i] = platform::unite(rects[i], rects[j]);
                    rects.erase(rects.begin() + ptrdiff_t(j));
                    merged = true;
                }
    }
    if (rects.size() > MaxDirtyRects) {
        Rect all;
        for (const Rect& r : rects)
            all = platform::unite(all, r);
        rects = {all};
    }
    for (const Rect& r : rects)
        composeInto(r);
    desktop.present(rects);
}

void Form::composeInto(const Rect& area)
{
    const platform::FrameBuffer frame = application_.platform().frame();
    const Scale& s = scale();
    Canvas canvas(frame, area, s);
    Canvas device = canvas.device();
    // Drawing starts at the topmost element that paints the whole area by itself, if there is one.
    size_t first = 0;
    for (size_t i = elements_.size(); i-- > 0;)
        if (!elements_[i]->ownWindow() && elements_[i]->visible() && elements_[i]->covers(area, s)) {
            first = i;
            break;
        }
    if (first == 0 && !(elements_.size() > 0 && elements_[0]->visible() && elements_[0]->covers(area, s)))
        device.fillRect(area, color_);
    for (bool barsPass : {false, true})
        for (size_t i = barsPass ? 0 : first; i < elements_.size(); ++i) {
            const Element* e = elements_[i];
            if (e->ownWindow() == barsPass && e->visible() && !platform::intersect(s.toDevice(e->bounds()), area).empty())
                e->draw(canvas);
        }
    for (const MessageDialog* dialog : overlays_)
        dialog->draw(device);
    if (tooltip_)
        device.drawBitmap(*tooltip_, tooltipArea_.x, tooltipArea_.y);
    pointer_.draw(device);
}

Element* Form::elementAt(Point p, bool includeDisabled) const
{
    auto hit = [&](bool barsPass) -> Element* {
        for (auto it = elements_.rbegin(); it != elements_.rend(); ++it) {
            Element* e = *it;
            if (e->ownWindow() == barsPass && e->visible() && (includeDisabled || e->enabled()) && e->bounds().contains(p.x, p.y))
                return e;
        }
        return nullptr;
    };
    if (Element* bar = hit(true))
        return bar;
    return hit(false);
}

void Form::create()
{
    if (!onCreate)
        return;
    try {
        onCreate(*this);
    } catch (const std::exception& error) {
        application_.showException(error);
    }
}

void Form::destroy()
{
    if (destroyed_)
        return;
    destroyed_ = true;
    if (onDestroy)
        onDestroy(*this);
}

uint32_t Form::updateTooltip(uint32_t now, Point pointer)
{
    if (!hovered_ || !hovered_->showHint() || hovered_->hint().empty() || !hovered_->visible())
        return NoWake;
    const uint32_t rested = now - hoveredSince_;
    if (!tooltipShown_) {
        if (rested < TooltipDelay)
            return TooltipDelay - rested;
        // Placed in device pixels, where the picture was made.
        const Scale& s = scale();
        auto picture = renderTooltip(application_.text(), hovered_->hint(), s);
        const Rect window = s.toDevice(Rect{0, 0, bounds_.width, bounds_.height});
        const Point at = s.toDevice(pointer);
        const int x = std::clamp(at.x, 0, std::max(window.width - picture->width, 0));
        int y = at.y + s.length(20);
        if (y + picture->height > window.height)
            y = at.y - picture->height - s.length(4);
        const Rect area{x, y, picture->width, picture->height};
        setTooltip(area, std::move(picture));
        tooltipShown_ = true;
        return TooltipShowTime;
    }
    if (tooltip_ && rested >= TooltipDelay + TooltipShowTime) {
        setTooltip({}, nullptr);
        return NoWake;
    }
    return tooltip_ ? TooltipDelay + TooltipShowTime - rested : NoWake;
}

void Form::updateHover(Element* element)
{
    if (element == hovered_)
        return;
    if (hovered_)
        hovered_->mouseLeave();
    hovered_ = element;
    hoveredSince_ = application_.ticks();
    tooltipShown_ = false;
    if (tooltip_)
        setTooltip({}, nullptr);
    if (hovered_)
        hovered_->mouseEnter();
}

void Form::endHint()
{
    tooltipShown_ = true;
    if (tooltip_)
        setTooltip({}, nullptr);
}

void Form::pointerMove(Point p)
{
    Element* target = capture_.active ? capture_.element : elementAt(p, false);
    if (!capture_.active || capture_.element)
        updateHover(target);
    if (target)
        target->mouseMove(p.x - target->left(), p.y - target->top());
    else if (onMouseMove)
        onMouseMove(*this, p.x, p.y);
}

void Form::buttonDown(MouseButton button, Point p)
{
    endHint();
    if (!capture_.active) {
        capture_.active = true;
        capture_.element = elementAt(p, false);
    }
    if (Element* target = capture_.element)
        target->mouseDown(button, p.x - target->left(), p.y - target->top());
}

void Form::buttonUp(MouseButton button, Point p)
{
    endHint();
    Element* target = capture_.active ? capture_.element : elementAt(p, false);
    capture_ = {};
    if (target)
        target->mouseUp(button, p.x - target->left(), p.y - target->top());
    else if (onMouseUp)
        onMouseUp(*this, button, p.x, p.y);
}

void Form::keyDown(uint16_t key)
{
    endHint();
    if (onKeyDown)
        onKeyDown(*this, key);
}

void Form::checkPointerEnter(Point p)
{
    // While a button is held, the moves go to what it went down on; dragged over another
    // receiver, the pointer enters nothing.
    if (capture_.active && capture_.element != elementAt(p, false))
        return;
    Element* found = elementAt(p, true);
    if (found == lastEntered_ && !enterForgotten_)
        return;
    lastEntered_ = found;
    enterForgotten_ = false;
    if (onMouseEnter)
        onMouseEnter(*this, found);
}

void Form::takeEntered(Point p)
{
    lastEntered_ = elementAt(p, true);
    enterForgotten_ = false;
}

} // namespace toolkit
