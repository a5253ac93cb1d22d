// SPDX-License-Identifier: GPL-3.0-or-later
// A smooth progress bar: the filled part is position / max of the bar.
#pragma once

#include "toolkit/colors.h"
#include "toolkit/element.h"

namespace toolkit {

class ProgressBar final : public Element {
public:
    enum class Orientation { Horizontal, Vertical };

    ProgressBar(Form& owner, std::string name, const Rect& bounds, Orientation orientation);

    int max() const { return max_; }
    void setMax(int max);
    int position() const { return position_; }
    // Held within 0 to max.
    void setPosition(int position);
    uint32_t barColor() const { return barColor_; }
    void setBarColor(uint32_t color);

    bool ownWindow() const override { return true; }
    void draw(Canvas& canvas) const override;

private:
    Orientation orientation_;
    int max_ = 100;
    int position_ = 0;
    uint32_t barColor_ = colors::Highlight;
};

} // namespace toolkit
