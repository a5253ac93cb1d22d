// SPDX-License-Identifier: GPL-3.0-or-later
// PNG pictures, decoded by libpng.
#pragma once

#include <cstdint>
#include <span>

#include "toolkit/bitmap.h"

namespace media {

// The picture in 0xAARRGGBB, straight alpha, whatever the file's colour type and depth. Throws
// DecodeError when the data are not a whole PNG picture, or when it is wider or higher than
// `maxSide` (checked before any pixel is allocated).
toolkit::Bitmap decodePng(std::span<const uint8_t> data, int maxSide);

} // namespace media
