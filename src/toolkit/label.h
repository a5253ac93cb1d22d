// SPDX-License-Identifier: GPL-3.0-or-later
// A text label: one caption, drawn opaque on its colour or transparent over the scene.
#pragma once

#include "toolkit/element.h"
#include "toolkit/text.h"

namespace toolkit {

enum class HorizontalAlignment { Left, Center, Right };
enum class VerticalLayout { Top, Center, Bottom };

class Label final : public Element {
public:
    Label(Form& owner, std::string name, const Rect& bounds);

    const std::string& caption() const { return caption_; }
    void setCaption(std::string caption);

    const Font& font() const { return font_; }
    void setFont(const Font& font);
    uint32_t color() const { return color_; }
    void setColor(uint32_t color);
    bool transparent() const { return transparent_; }
    void setTransparent(bool on);
    void setAlignment(HorizontalAlignment alignment);
    void setLayout(VerticalLayout layout);
    // With autoSize on, the label takes the size of its text, its top-left corner fixed.
    void setAutoSize(bool on);
    bool autoSize() const { return autoSize_; }
    // Aligned to the client area, the label takes the whole window, now and after size changes.
    void setAlignClient(bool on);
    bool alignClient() const { return alignClient_; }
    void windowResized(Size before, Size now) override;

    void draw(Canvas& canvas) const override;

private:
    void textChanged();
    const Bitmap& mask(const Scale& scale) const;
    // Where draw() puts a text mask in the label's device-pixel area.
    Rect textPlace(const Rect& area, const Bitmap& text) const;

    std::string caption_;
    Font font_;
    uint32_t color_ = 0;
    bool transparent_ = false;
    HorizontalAlignment alignment_ = HorizontalAlignment::Left;
    VerticalLayout layout_ = VerticalLayout::Top;
    bool autoSize_ = false;
    bool alignClient_ = false;

    // The caption rendered at the font's height times the scale it was made for.
    mutable Bitmap mask_;
    mutable bool maskValid_ = false;
    mutable int maskScale_ = 0;
    // Where the caption was last drawn, in device pixels (empty before the first drawing).
    mutable Rect drawnAt_;
};

} // namespace toolkit
