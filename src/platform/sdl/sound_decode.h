// SPDX-License-Identifier: GPL-3.0-or-later
// Wave files into the one format the sound device plays, through SDL's own loader and converter.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// What the device plays: 16-bit signed stereo at 44.1 kHz in the machine's byte order.
constexpr int soundRate = 44100;
constexpr SDL_AudioFormat soundFormat = AUDIO_S16SYS;
constexpr int soundChannels = 2;

// Interleaved samples in the device's format.
using Samples = std::vector<int16_t>;

// Decodes a RIFF/WAVE image and converts it. Nothing when SDL refuses the data (any data that is not
// a wave file included) or it holds no sound at all. Closes `source`.
std::optional<Samples> decodeWave(SDL_RWops* source);
std::optional<Samples> decodeWave(const uint8_t* data, size_t size);

} // namespace platform
