// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/button.h"

#include "toolkit/application.h"
#include "toolkit/canvas.h"
#include "toolkit/colors.h"

namespace toolkit {

Button::Button(Form& owner, std::string name, const Rect& bounds) : Element(owner, std::move(name), bounds) {}

void Button::setCaption(std::string caption)
{
    caption_ = std::move(caption);
    invalidate();
}

void Button::setFont(const Font& font)
{
    font_ = font;
    invalidate();
}

void Button::click()
{
    if (onClick)
        onClick(*this);
}

void Button::mouseEnter()
{
    hot_ = true;
    invalidate();
}

void Button::mouseLeave()
{
    hot_ = false;
    invalidate();
}

void Button::mouseMove(int x, int y)
{
    const bool inside = x >= 0 && y >= 0 && x < width() && y < height();
    if (inside != pointerInside_) {
        pointerInside_ = inside;
        invalidate();
    }
    Element::mouseMove(x, y);
}

void Button::mouseDown(MouseButton button, int x, int y)
{
    if (button == MouseButton::Left) {
        pressed_ = true;
        pointerInside_ = true;
        invalidate();
    }
    Element::mouseDown(button, x, y);
}

void Button::mouseUp(MouseButton button, int x, int y)
{
    const bool clicked = button == MouseButton::Left && pressed_ && x >= 0 && y >= 0 && x < width() && y < height();
    if (button == MouseButton::Left) {
        pressed_ = false;
        invalidate();
    }
    Element::mouseUp(button, x, y);
    if (clicked)
        click();
}

void Button::draw(Canvas& canvas) const
{
    const Rect r = bounds();
    canvas.fillRect(r, colors::BtnFace);
    const bool down = pressed_ && pointerInside_;
    if (down)
        canvas.frameRect(r, colors::BtnShadow, colors::BtnHighlight);
    else if (hot_)
        canvas.frameRect(r, colors::BtnHighlight, colors::BtnShadow);
    if (caption_.empty())
        return;
    Font font = font_;
    font.pixelHeight = canvas.scale().fontHeight(font_.pixelHeight);
    const Bitmap mask = application().text().renderLine(font, caption_);
    const int shift = down ? canvas.scale().length(1) : 0;
    const Rect area = canvas.toDevice(r);
    canvas.clipped(r).device().drawMask(mask, area.x + (area.width - mask.width) / 2 + shift, area.y + (area.height - mask.height) / 2 + shift, font_.color);
}

} // namespace toolkit
