// SPDX-License-Identifier: GPL-3.0-or-later
// Decoding a JPEG picture for drawing: reduced by libjpeg's scaling, thinned to what the drawing
// needs, and turned as its orientation says, all while the rows come out of libjpeg.
#pragma once

#include <cstdio>

#include "toolkit/bitmap.h"

namespace media::jpeg {

struct Plan {
    toolkit::Size stored; // the picture's size in its file, before turning
    int eighths = 8; // libjpeg's scale, eighths / 8
    int orientation = 1; // Exif 1 to 8
    int stepX = 1, stepY = 1; // every stepX-th column and stepY-th row of the scaled picture is kept
};

// The plan for drawing a picture of this stored size and orientation at `drawn` (the size as shown).
Plan planFor(toolkit::Size stored, int orientation, toolkit::Size drawn);

// Decodes the stream from its start by the plan. The result is the scaled, thinned picture, turned;
// rows that could not be decoded stay transparent. Empty when the stream no longer holds a picture of
// the planned size. Throws std::bad_alloc.
toolkit::Bitmap decode(std::FILE* stream, const Plan& plan, toolkit::PixelAllocator memory = {});

} // namespace media::jpeg
