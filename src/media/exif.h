// SPDX-License-Identifier: GPL-3.0-or-later
// The one thing the game reads from a photo's Exif data: how the camera was held.
#pragma once

#include <cstdint>
#include <span>

namespace media {

// The orientation tag (0x0112) of IFD0 in an APP1 segment's data ("Exif\0\0" and a TIFF structure of
// either byte order): 1 (stored upright) to 8, as the TIFF standard numbers them. 1 when the segment
// is not Exif, has no orientation, or is damaged: a photo with broken Exif data shows as stored.
int exifOrientation(std::span<const uint8_t> segment);

} // namespace media
