// SPDX-License-Identifier: GPL-3.0-or-later
// The animated pointer file (.ani), or a plain .cur/.ico under the same name.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace media {

// What the file said, for tests and diagnostics.
struct AniDetails {
    uint32_t frames = 0; // anih
    uint32_t steps = 0; // anih
    uint32_t defaultJiffies = 0; // anih; 1 jiffy = 1/60 s
    uint32_t flags = 0; // anih: 1 = frames are icons, 2 = a seq chunk gives the order
    std::vector<uint32_t> rates; // the rate chunk, if any
    std::vector<uint32_t> sequence; // the seq chunk, if any
    bool plainCursor = false; // the file was a .cur/.ico, not RIFF ACON
};

// Decodes RIFF "ACON": anih, optional rate and seq (in any order, also after LIST fram), LIST fram of icon
// chunks each holding an ICO/CUR file; the image closest to 32 x 32 of each. A plain ICO/CUR gives one
// image shown for one step of duration 0. Limits: 256 frames, 1024 steps, 256 x 256 pixels per image.
// Throws DecodeError.
platform::AnimatedPointer decodeAnimatedPointer(std::span<const uint8_t> file, AniDetails* details = nullptr);

// Reads the file through findFile and decodes it. Throws std::runtime_error naming the file and the reason.
platform::AnimatedPointer loadAnimatedPointerFile(const std::string& path);

} // namespace media
