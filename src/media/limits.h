// Sizes no outside file may exceed, so that no file can make the game allocate without limit.
#pragma once

#include <cstddef>
#include <cstdint>

namespace media::limits {

constexpr int kMaxPictureSide = 16384; // pixels, either side
constexpr uint64_t kMaxPicturePixels = 1ull << 25; // 33.5 million: an 8K picture fits (128 MB as ARGB)
constexpr size_t kMaxPictureFileBytes = 512u << 20;
constexpr size_t kMaxPointerFileBytes = 16u << 20;
constexpr int kMaxPointerSide = 256;
constexpr uint32_t kMaxPointerFrames = 256;
constexpr uint32_t kMaxPointerSteps = 1024;

} // namespace media::limits
