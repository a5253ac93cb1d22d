// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/scale.h"

#include <algorithm>
#include <cmath>

namespace toolkit {

namespace {

// Division rounding towards minus infinity, for positions left of or above the screen too.
int64_t floorDiv(int64_t a, int64_t b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }
int64_t ceilDiv(int64_t a, int64_t b) { return -floorDiv(-a, b); }

} // namespace

Scale::Scale(double factor, platform::Size deviceScreen) : device_(deviceScreen)
{
    if (std::isfinite(factor))
        percent_ = int(std::clamp<double>(double(std::lround(factor * 100.0)), MinPercent, MaxPercent));
}

int Scale::toDevice(int logical) const { return int(ceilDiv(int64_t(logical) * percent_, 100)); }

int Scale::toLogical(int device) const { return int(floorDiv(int64_t(device) * 100, percent_)); }

platform::Point Scale::toLogical(platform::Point p) const
{
    const platform::Size logical = logicalScreen();
    const auto axis = [&](int device, int deviceEnd, int logicalEnd) {
        const int l = toLogical(device);
        return device < deviceEnd && l >= logicalEnd ? logicalEnd - 1 : l;
    };
    return {axis(p.x, device_.width, logical.width), axis(p.y, device_.height, logical.height)};
}

int Scale::length(int logical) const { return logical <= 0 ? logical : toDevice(logical); }

int Scale::lengthToLogical(int device) const { return device <= 0 ? device : int(ceilDiv(int64_t(device) * 100, percent_)); }

int Scale::fontHeight(int logical) const { return int(std::lround(double(logical) * percent_ / 100.0)); }

platform::Rect Scale::toDevice(const platform::Rect& r) const
{
    if (identity())
        return r;
    platform::Rect d{toDevice(r.x), toDevice(r.y), length(r.width), length(r.height)};
    const platform::Size logical = logicalScreen();
    if (r.width > 0 && r.right() == logical.width)
        d.width = std::max(d.width, device_.width - d.x);
    if (r.height > 0 && r.bottom() == logical.height)
        d.height = std::max(d.height, device_.height - d.y);
    return d;
}

platform::Rect Scale::toLogical(const platform::Rect& r) const
{
    if (identity() || r.empty())
        return r;
    const int x = toLogical(r.x);
    const int y = toLogical(r.y);
    return {x, y, int(ceilDiv(int64_t(r.right()) * 100, percent_)) - x, int(ceilDiv(int64_t(r.bottom()) * 100, percent_)) - y};
}

} // namespace toolkit
