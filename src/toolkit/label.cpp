// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/label.h"

#include "toolkit/application.h"
#include "toolkit/canvas.h"
#include "toolkit/form.h"

namespace toolkit {

// Draws one caption as a mask placed inside the label's rectangle. Setters store a value and ask
// for a repaint, while changes to the text or font go through textChanged, which drops the cached
// mask and, where it can, repaints only the pixels concerned. For that it relies on the place draw
// last recorded.
Label::Label(Form& owner, std::string name, const Rect& bounds) : Element(owner, std::move(name), bounds) {}

void Label::textChanged()
{
    const Scale& scale = application().scale();
    if (!autoSize_ && visible() && !drawnAt_.empty() && maskValid_ && maskScale_ == scale.percent()) {
        // Only the text's own pixels change: where the old caption was drawn and where the new one
        // goes. A large label (the countdown's covers the window) is not drawn whole for it.
        maskValid_ = false;
        const Rect area = scale.toDevice(bounds());
        // drawnAt_ still holds the old caption's place, while mask renders the new caption because
        // the flag was just cleared.
        const Rect changed = platform::intersect(unite(drawnAt_, textPlace(area, mask(scale))), area);
        owner().invalidate(scale.toLogical(changed));
        return;
    }
    maskValid_ = false;
    if (autoSize_) {
        // As large as the text drawn at the desktop's scale, in logical pixels.
        TextRenderer& text = application().text();
        // Measured at the scaled height, the one mask renders at, then converted back because
        // bounds are logical.
        Font font = font_;
        font.pixelHeight = scale.fontHeight(font_.pixelHeight);
        setBounds(left(), top(), scale.lengthToLogical(text.textWidth(font, caption_)), scale.lengthToLogical(text.lineHeight(font)));
    }
    invalidate();
}

void Label::setCaption(std::string caption)
{
    if (caption == caption_)
        return;
    caption_ = std::move(caption);
    textChanged();
}

void Label::setFont(const Font& font)
{
    font_ = font;
    textChanged();
}

void Label::setColor(uint32_t color)
{
    color_ = color;
    invalidate();
}

void Label::setTransparent(bool on)
{
    transparent_ = on;
    invalidate();
}

void Label::setAlignment(HorizontalAlignment alignment)
{
    alignment_ = alignment;
    invalidate();
}

void Label::setLayout(VerticalLayout layout)
{
    layout_ = layout;
    invalidate();
}

void Label::setAutoSize(bool on)
{
    // Turning it off leaves the label at its present size.
    autoSize_ = on;
    if (on)
        textChanged();
}

void Label::windowResized(Size before, Size now)
{
    // The base class goes first, so that the full-window bounds have the last word.
    Element::windowResized(before, now);
    if (alignClient_)
        setBounds(0, 0, now.width, now.height);
}

void Label::setAlignClient(bool on)
{
    alignClient_ = on;
    if (on)
        setBounds(0, 0, owner().clientWidth(), owner().clientHeight());
}

const Bitmap& Label::mask(const Scale& scale) const
{
    // A change of scale also makes the mask stale, even with the same text.
    if (!maskValid_ || maskScale_ != scale.percent()) {
        Font font = font_;
        font.pixelHeight = scale.fontHeight(font_.pixelHeight);
        mask_ = caption_.empty() ? Bitmap{} : application().text().renderLine(font, caption_);
        maskValid_ = true;
        maskScale_ = scale.percent();
    }
    return mask_;
}

void Label::draw(Canvas& canvas) const
{
    Canvas clipped = canvas.clipped(bounds());
    if (!transparent_)
        clipped.fillRect(bounds(), color_);
    const Bitmap& text = mask(canvas.scale());
    // Recorded before the empty check: a cleared caption leaves an empty place, and the next
    // change then repaints the whole label.
    drawnAt_ = textPlace(canvas.toDevice(bounds()), text);
    if (text.empty())
        return;
    clipped.device().drawMask(text, drawnAt_.x, drawnAt_.y, font_.color);
}

Rect Label::textPlace(const Rect& area, const Bitmap& text) const
{
    // The text is placed in device pixels, so that it sits as well at every scale.
    int x = area.x;
    // Text 60 wide in an area 100 wide at x 10 starts at 30. Text 140 wide starts at -10, and draw
    // clips both ends.
    if (alignment_ == HorizontalAlignment::Center)
        x += (area.width - text.width) / 2;
    else if (alignment_ == HorizontalAlignment::Right)
        x += area.width - text.width;
    int y = area.y;
    if (layout_ == VerticalLayout::Center)
        y += (area.height - text.height) / 2;
    else if (layout_ == VerticalLayout::Bottom)
        y += area.height - text.height;
    return {x, y, text.width, text.height};
}

} // namespace toolkit
