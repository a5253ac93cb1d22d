// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/progress_bar.h"

#include <algorithm>

#include "toolkit/canvas.h"

namespace toolkit {

ProgressBar::ProgressBar(Form& owner, std::string name, const Rect& bounds, Orientation orientation)
    : Element(owner, std::move(name), bounds), orientation_(orientation)
{
}

void ProgressBar::setMax(int max)
{
    max_ = std::max(max, 0);
    position_ = std::clamp(position_, 0, max_);
    invalidate();
}

void ProgressBar::setPosition(int position)
{
    position = std::clamp(position, 0, max_);
    if (position == position_)
        return;
    position_ = position;
    invalidate();
}

void ProgressBar::setBarColor(uint32_t color)
{
    barColor_ = color;
    invalidate();
}

void ProgressBar::draw(Canvas& canvas) const
{
    const Rect outer = bounds();
    canvas.frameRect(outer, colors::BtnShadow, colors::BtnHighlight);
    const Rect inner{outer.x + 1, outer.y + 1, outer.width - 2, outer.height - 2};
    canvas.fillRect(inner, colors::BtnFace);
    if (max_ <= 0 || inner.empty())
        return;
    if (orientation_ == Orientation::Horizontal) {
        const int filled = int(int64_t(inner.width) * position_ / max_);
        canvas.fillRect({inner.x, inner.y, filled, inner.height}, barColor_);
    } else {
        const int filled = int(int64_t(inner.height) * position_ / max_);
        canvas.fillRect({inner.x, inner.bottom() - filled, inner.width, filled}, barColor_);
    }
}

} // namespace toolkit
