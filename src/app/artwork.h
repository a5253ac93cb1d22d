// SPDX-License-Identifier: GPL-3.0-or-later
// The built-in pictures of the scene, compiled into the program.
#pragma once

#include <memory>
#include <string_view>

#include "toolkit/bitmap.h"

namespace artwork {

// "tavro", "vogel_right", "vogel_left", "ball_right", "ball_left" or "vogel_dust".
// Throws std::logic_error for a name that is not built in.
std::shared_ptr<const toolkit::Graphic> picture(std::string_view name);

} // namespace artwork
