// SPDX-License-Identifier: GPL-3.0-or-later
// Windows bitmap files (.bmp) of every usual kind.
#pragma once

#include <cstdint>
#include <span>

#include "toolkit/bitmap.h"

namespace media {

// Decodes a whole BMP file: 1, 2, 4, 8, 16, 24 and 32 bits per pixel; BI_RGB, RLE4, RLE8, BITFIELDS
// and ALPHABITFIELDS; bottom-up and top-down; OS/2 core and v2, Windows v3, v4 and v5 headers.
// Opaque pixels have alpha 255; pixels an RLE image leaves undefined have alpha 0. 32-bit BI_RGB
// pixels are opaque whatever their fourth byte. Throws DecodeError with the reason.
toolkit::Bitmap decodeBmp(std::span<const uint8_t> file, toolkit::PixelAllocator memory = {});

} // namespace media
