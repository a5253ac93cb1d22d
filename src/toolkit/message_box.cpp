// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/message_box.h"

#include "toolkit/application.h"
#include "toolkit/canvas.h"
#include "toolkit/dialog_layout.h"

namespace toolkit {

namespace {

// Paints a modal box from a layout computed once at construction, and turns pointer and key input
// into a closed flag. Layout places are relative to the box's corner and are shifted to the screen
// when used. Input arrives in logical pixels and is converted before it is tested against the OK
// button. Pointer handlers keep the hot and pressed state that draw reads; whoever runs the box
// has to poll closed() and repaint.
constexpr uint32_t Accent = rgb(0, 120, 215);
constexpr uint32_t FrameLine = rgb(0, 96, 178);
constexpr uint32_t CaptionText = rgb(255, 255, 255);
constexpr uint32_t BodyFace = rgb(255, 255, 255);
constexpr uint32_t StripFace = rgb(240, 240, 240);
constexpr uint32_t StripLine = rgb(223, 223, 223);
constexpr uint32_t ButtonFace = rgb(225, 225, 225);
constexpr uint32_t ButtonHotFace = rgb(229, 241, 251);
constexpr uint32_t ButtonDownFace = rgb(204, 228, 247);
constexpr uint32_t ButtonDownLine = rgb(0, 84, 153);
constexpr uint32_t ButtonText = rgb(0, 0, 0);

Rect offset(const Rect& r, Point by)
{
    return Rect { r.x + by.x, r.y + by.y, r.width, r.height };
}

} // namespace

MessageDialog::MessageDialog(Application& application, std::string caption, std::string text, unsigned flags)
    : MessageDialog(application.text(), std::move(caption), std::move(text), flags, application.scale().deviceScreen(), application.scale())
{
}

// The layout is built from the members, not the parameters, since caption and text have already
// been moved from. The OK button is stored in screen device pixels, ready for hit tests, while the
// layout keeps its own relative copy.
MessageDialog::MessageDialog(TextRenderer& renderer, std::string caption, std::string text, unsigned flags, Size screen, const Scale& scale)
    : caption_(std::move(caption))
    , text_(std::move(text))
    , flags_(flags)
    , scale_(scale)
{
    auto layout = std::make_shared<DialogLayout>(layoutDialog(renderer, caption_, text_, flags_, screen, scale.factor()));
    bounds_ = layout->box;
    okButton_ = offset(layout->okButton, { bounds_.x, bounds_.y });
    layout_ = std::move(layout);
}

Rect MessageDialog::drawnArea() const
{
    return offset(layout_->shadowArea, { bounds_.x, bounds_.y });
}

void MessageDialog::draw(Canvas& canvas) const
{
    const DialogLayout& l = *layout_;
    const Point at { bounds_.x, bounds_.y };

    // Lines as thick as the scale makes them.
    const auto outline = [&](const Rect& r, int inset, uint32_t color) {
        // Each inset is one ring of lineWidth nested one-pixel frames. With lineWidth 2, inset 0
        // draws at offsets 0 and 1, and inset 1 at 2 and 3, so the rings touch without
        // overlapping.
        for (int i = inset * l.lineWidth; i < (inset + 1) * l.lineWidth; ++i)
            canvas.frameRect({ r.x + i, r.y + i, r.width - 2 * i, r.height - 2 * i }, color, color);
    };
    // The shadow comes first, so that the box is painted over it.
    drawSoftShadow(canvas, bounds_);
    outline(bounds_, 0, FrameLine);

    const Rect titleBar = offset(l.titleBar, at);
    canvas.fillRect(titleBar, Accent);
    // A long caption is cut 8 device pixels before the right end of the title bar.
    Canvas captionCanvas(canvas.frame(), intersect(canvas.clip(), Rect { titleBar.x, titleBar.y, titleBar.width - 8, titleBar.height }));
    captionCanvas.drawMask(l.caption, at.x + l.captionAt.x, at.y + l.captionAt.y, CaptionText);

    const Rect body = offset(l.body, at);
    canvas.fillRect(body, BodyFace);
    if (!l.icon.empty())
        canvas.drawBitmap(l.icon, at.x + l.iconArea.x, at.y + l.iconArea.y);
    const Rect textArea = offset(l.textArea, at);
    Canvas textCanvas(canvas.frame(), intersect(canvas.clip(), textArea));
    for (const DialogLayout::TextRun& run : l.runs)
        textCanvas.drawMask(run.mask, textArea.x + run.x, textArea.y + run.y, l.font.color);

    const Rect strip = offset(l.buttonStrip, at);
    canvas.fillRect(strip, StripFace);
    // Drawn after the strip's fill, which would otherwise cover it.
    canvas.fillRect({ strip.x, strip.y, strip.width, l.lineWidth }, StripLine);

    // The one button is the default and has the focus: an accent border two pixels wide.
    const bool down = okPressed_ && okHot_;
    const Rect button = okButton_;
    canvas.fillRect(button, down ? ButtonDownFace : okHot_ ? ButtonHotFace : ButtonFace);
    const uint32_t line = down ? ButtonDownLine : Accent;
    outline(button, 0, line);
    outline(button, 1, line);
    Canvas labelCanvas(canvas.frame(), intersect(canvas.clip(), button));
    // The label moves down by one line width while the button is held, and the clip keeps it
    // inside the button.
    labelCanvas.drawMask(l.okLabel, at.x + l.okLabelAt.x, at.y + l.okLabelAt.y + (down ? l.lineWidth : 0), ButtonText);
}

void MessageDialog::pointerMove(Point p)
{
    p = scale_.toDevice(p);
    // okPressed_ stays as it is, so a press dragged off the button shows as down again when the
    // pointer returns.
    okHot_ = okButton_.contains(p.x, p.y);
}

void MessageDialog::buttonDown(MouseButton button, Point p)
{
    p = scale_.toDevice(p);
    okHot_ = okButton_.contains(p.x, p.y);
    if (button == MouseButton::Left && okHot_)
        okPressed_ = true;
}

void MessageDialog::buttonUp(MouseButton button, Point p)
{
    p = scale_.toDevice(p);
    okHot_ = okButton_.contains(p.x, p.y);
    if (button != MouseButton::Left)
        return;
    // Like any push button: it acts only when the press began on it and is let go on it.
    if (okPressed_ && okHot_ && closingWord_.empty())
        closed_ = true;
    okPressed_ = false;
}

void MessageDialog::closeOnlyByTyping(std::string word)
{
    closingWord_ = std::move(word);
    // Letters typed towards an earlier word do not count for the new one.
    typed_ = 0;
}

void MessageDialog::keyDown(uint16_t key)
{
    if (!closingWord_.empty()) {
        // A wrong letter starts the word again; the word's first letter is its first letter again.
        const auto letter = [&](size_t i) { return uint16_t(static_cast<unsigned char>(closingWord_[i])); };
        // For the word CAT, the keys C, A, C take typed_ through 1, 2 and back to 1, so A and T
        // then finish it. Any other wrong key sets it to 0.
        typed_ = key == letter(typed_) ? typed_ + 1 : (key == letter(0) ? 1 : 0);
        if (typed_ == closingWord_.size())
            closed_ = true;
        // Return, Space and Escape are never reached while a word is set; they count only as wrong
        // letters.
        return;
    }
    if (key == platform::vk::Return || key == platform::vk::Space || key == platform::vk::Escape)
        closed_ = true;
}

} // namespace toolkit
