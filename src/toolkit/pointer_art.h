// SPDX-License-Identifier: GPL-3.0-or-later
// The standard pointers, drawn by hand for a desktop that leaves drawing the pointer to us: the
// arrow and the pointing hand, black outlined in white, crisp at whole scales.
#pragma once

#include "toolkit/bitmap.h"

namespace toolkit {

struct PointerArt {
    Bitmap bitmap;
    Point hotSpot; // the pixel that points
};

// At scale 1 the arrow is 12 × 20 pixels and the hand 20 × 23; at s, s times as large.
PointerArt drawArrowPointer(double scale);
PointerArt drawHandPointer(double scale);

} // namespace toolkit
