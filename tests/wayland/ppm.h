// SPDX-License-Identifier: GPL-3.0-or-later
// Screenshots of the Wayland compositors come as binary PPM (P6, 8 bits): grim writes it, and
// ImageMagick turns weston's PNG into it.
#pragma once

#include <filesystem>

#include "shot.h"

namespace e2e {

// Empty when the file is missing or not such a PPM.
Shot readPpm(const std::filesystem::path& file);

} // namespace e2e
