// SPDX-License-Identifier: GPL-3.0-or-later
// Sizes no outside file may exceed, so that no file can make the game allocate without limit.
#pragma once

#include <cstddef>
#include <cstdint>

namespace media::limits {

constexpr int kMaxPictureSide = 16384; // pixels, either side
constexpr uint64_t kMaxPicturePixels = 1ull << 25; // 33.5 million: an 8K picture fits (128 MB as ARGB)
constexpr size_t kMaxPictureFileBytes = 512u << 20;
// A JPEG is read from its file as it decodes, at a reduced size when it is larger than the screen,
// so photos from phones and panoramas are allowed past the limits above.
constexpr int kMaxJpegSide = 65500; // libjpeg's own limit
// Single-scan (baseline) files hold a few rows at a time whatever their size; this bounds how long
// a decode takes (a damaged file claiming it all took 0.2 s at an eighth).
constexpr uint64_t kMaxJpegPixels = 1ull << 28; // 268 million: 16384 x 16384, or 65500 x 4096
// Progressive and other multi-scan files hold every coefficient of the picture while decoding,
// 2 bytes for each of 64 per 8 x 8 block of every component: 150 MB for a 50-megapixel photo with
// halved colour resolution (4:2:0, phones), 300 MB with full colour resolution (4:4:4, as image
// editors save at high quality). This admits both, up to 8192 x 6144 at full colour resolution.
constexpr uint64_t kMaxJpegCoefficientBytes = 288ull << 20;
constexpr size_t kMaxPointerFileBytes = 16u << 20;
constexpr int kMaxPointerSide = 256;
constexpr uint32_t kMaxPointerFrames = 256;
constexpr uint32_t kMaxPointerSteps = 1024;

} // namespace media::limits
