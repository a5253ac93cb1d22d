// SPDX-License-Identifier: GPL-3.0-or-later
// JPEG pictures through libjpeg(-turbo): the header is read and checked at once; the image is
// decoded when first drawn, at the smallest of libjpeg's scales that still covers the drawn size,
// and turned as the photo's Exif orientation says.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/bitmap.h"

namespace media {

// Reads and checks the header of the JPEG file at an already resolved path (dimensions within the
// limits, the tables the first scan needs present and sound). Throws DecodeError with the reason. The
// graphic keeps the file open and reads it again, a chunk at a time, when it decodes; its size is the
// picture's as shown, turned by its orientation. A decode that fails midway keeps the rows decoded so
// far, leaves the rest transparent (alpha 0) and reports nothing. CMYK and YCCK files are taken as
// Adobe (inverted) CMYK, as libjpeg's djpeg does. The pixels are made in `memory`.
std::shared_ptr<const toolkit::Graphic> loadJpegFile(const std::string& resolvedPath, toolkit::PixelAllocator memory = {});

// The same over a whole file in memory.
std::shared_ptr<const toolkit::Graphic> loadJpeg(std::vector<uint8_t> file);

// The scale, in eighths (1 to 8), at which a picture of size `picture` decodes for drawing at
// `drawn`: the smallest whose result, each side rounded up, still covers `drawn`; 8 when none does,
// or when that result is the full size anyway.
int jpegScaleEighths(toolkit::Size picture, toolkit::Size drawn);

} // namespace media
