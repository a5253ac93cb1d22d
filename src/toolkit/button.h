// SPDX-License-Identifier: GPL-3.0-or-later
// A flat push button: its border shows only while the pointer is over it.
#pragma once

#include <functional>

#include "toolkit/element.h"
#include "toolkit/text.h"

namespace toolkit {

class Button final : public Element {
public:
    Button(Form& owner, std::string name, const Rect& bounds);

    const std::string& caption() const { return caption_; }
    void setCaption(std::string caption);
    void setFont(const Font& font);
    const Font& font() const { return font_; }

    // Runs the click handler, as a left click would.
    void click();
    std::function<void(Element& sender)> onClick;

    void draw(Canvas& canvas) const override;
    void mouseDown(MouseButton button, int x, int y) override;
    void mouseUp(MouseButton button, int x, int y) override;
    void mouseMove(int x, int y) override;
    void mouseEnter() override;
    void mouseLeave() override;

private:
    std::string caption_;
    Font font_;
    bool hot_ = false;
    bool pressed_ = false;
    bool pointerInside_ = false;
};

} // namespace toolkit
