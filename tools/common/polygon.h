// SPDX-License-Identifier: GPL-3.0-or-later
// Whether a point lies inside a polygon, by the even-odd rule, so any simple outline works.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

inline bool insidePolygon(const std::vector<std::pair<double, double>>& pts, double x, double y)
{
    bool in = false;
    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
        auto [xi, yi] = pts[i];
        auto [xj, yj] = pts[j];
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi)
            in = !in;
    }
    return in;
}
