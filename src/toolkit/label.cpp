#include "toolkit/label.h"

#include "toolkit/application.h"
#include "toolkit/canvas.h"
#include "toolkit/form.h"

namespace toolkit {

Label::Label(Form& owner, std::string name, const Rect& bounds) : Element(owner, std::move(name), bounds) {}

void Label::textChanged()
{
    maskValid_ = false;
    if (autoSize_) {
        TextRenderer& text = application().text();
        setBounds(left(), top(), text.textWidth(font_, caption_), text.lineHeight(font_));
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
    autoSize_ = on;
    if (on)
        textChanged();
}

void Label::setAlignClient(bool on)
{
    alignClient_ = on;
    if (on)
        setBounds(0, 0, owner().clientWidth(), owner().clientHeight());
}

const Bitmap& Label::mask() const
{
    if (!maskValid_) {
        mask_ = caption_.empty() ? Bitmap{} : application().text().renderLine(font_, caption_);
        maskValid_ = true;
    }
    return mask_;
}

void Label::draw(Canvas& canvas) const
{
    Canvas clipped(canvas.frame(), platform::intersect(canvas.clip(), bounds()));
    if (!transparent_)
        clipped.fillRect(bounds(), color_);
    const Bitmap& text = mask();
    if (text.empty())
        return;
    int x = left();
    if (alignment_ == HorizontalAlignment::Center)
        x += (width() - text.width) / 2;
    else if (alignment_ == HorizontalAlignment::Right)
        x += width() - text.width;
    int y = top();
    if (layout_ == VerticalLayout::Center)
        y += (height() - text.height) / 2;
    else if (layout_ == VerticalLayout::Bottom)
        y += height() - text.height;
    clipped.drawMask(text, x, y, font_.color);
}

} // namespace toolkit
