// SPDX-License-Identifier: GPL-3.0-or-later
// Windows icon and cursor files (.ico, .cur): the directory and its DIB or PNG images.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/platform.h"

namespace media {

// Every image of an ICO/CUR file in directory order, with the hot spots of a CUR (0,0 for an ICO).
// DIB images of 1, 4, 8, 16, 24 and 32 bits with their AND masks, and PNG images, up to 256 x 256.
// Throws DecodeError.
std::vector<platform::PointerImage> decodeCursorImages(std::span<const uint8_t> file);

// The one image whose size is closest to 32 x 32 (on a tie, the first in the directory).
platform::PointerImage decodeCursor(std::span<const uint8_t> file);

} // namespace media
