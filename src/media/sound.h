// SPDX-License-Identifier: GPL-3.0-or-later
// The game's three sound routines: load a wave file whole, play a file, play from memory.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace media {

// A new buffer holding the whole file, or nullptr (nil) when the file does not exist (findFile), the path
// does not end in ".wav" (any letter case), the file is empty, or the buffer cannot be allocated or the
// read fails. A failure to open or size the file throws std::runtime_error.
std::unique_ptr<std::vector<uint8_t>> LoadWaveFile(const std::string& path);

// Stops the sound; then, if the file exists (findFile), plays it from the file, asynchronously.
void PlayWaveFile(platform::Platform& platform, const std::string& path);

// Stops the sound; then plays `data` from memory if it is not null, else PlayWaveFile(path).
// `data` must stay valid while it plays (the catch sound lives until the process ends).
void PlayWave(platform::Platform& platform, const std::string& path, const std::vector<uint8_t>* data);

} // namespace media
