// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>

#include "platform/platform.h"

namespace platform {

Rect intersect(const Rect& a, const Rect& b)
{
    const int x = std::max(a.x, b.x);
    const int y = std::max(a.y, b.y);
    const int r = std::min(a.right(), b.right());
    const int btm = std::min(a.bottom(), b.bottom());
    if (r <= x || btm <= y)
        return {};
    return {x, y, r - x, btm - y};
}

Rect unite(const Rect& a, const Rect& b)
{
    if (a.empty())
        return b;
    if (b.empty())
        return a;
    const int x = std::min(a.x, b.x);
    const int y = std::min(a.y, b.y);
    return {x, y, std::max(a.right(), b.right()) - x, std::max(a.bottom(), b.bottom()) - y};
}

Point holdOnScreen(Point p, Size screen)
{
    if (screen.width <= 0 || screen.height <= 0)
        return p;
    return {std::clamp(p.x, 0, screen.width - 1), std::clamp(p.y, 0, screen.height - 1)};
}

} // namespace platform
