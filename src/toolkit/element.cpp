// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/element.h"

#include "toolkit/form.h"

namespace toolkit {

Element::Element(Form& owner, std::string name, const Rect& bounds) : Component(owner, std::move(name)), bounds_(bounds) {}

void Element::setBounds(const Rect& bounds)
{
    if (bounds == bounds_)
        return;
    invalidate();
    const bool sizeChanged = bounds.width != bounds_.width || bounds.height != bounds_.height;
    bounds_ = bounds;
    if (sizeChanged)
        resized();
    invalidate();
}

void Element::setVisible(bool visible)
{
    if (visible == visible_)
        return;
    visible_ = visible;
    owner().invalidate(bounds_);
}

void Element::setHandPointer(bool on)
{
    handPointer_ = on;
    owner().invalidate(bounds_);
}

void Element::invalidate() const
{
    if (visible_)
        owner().invalidate(bounds_);
}

void Element::mouseMove(int x, int y)
{
    if (onMouseMove)
        onMouseMove(*this, x, y);
}

void Element::mouseDown(MouseButton button, int x, int y)
{
    if (onMouseDown)
        onMouseDown(*this, button, x, y);
}

void Element::mouseUp(MouseButton button, int x, int y)
{
    if (onMouseUp)
        onMouseUp(*this, button, x, y);
}

void Element::windowResized(Size before, Size now)
{
    if (anchored_ || before.width <= 0 || before.height <= 0 || before == now)
        return;
    const int halfW = width() / 2;
    const int halfH = height() / 2;
    setBounds(mulDiv(left() + halfW, now.width, before.width) - halfW, mulDiv(top() + halfH, now.height, before.height) - halfH, width(), height());
}

} // namespace toolkit
