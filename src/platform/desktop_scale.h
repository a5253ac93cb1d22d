// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop's scale factor from what the desktop says, in the order the backends ask.
#pragma once

#include <optional>
#include <string_view>

namespace platform {

// The value of "Xft.dpi" in an X resource database (the text xrdb loads); nothing when unset or unreadable.
std::optional<double> xftDpiFrom(std::string_view resources);

// The first found of: GDK_SCALE (a positive number), Xft.dpi / 96 rounded to the nearest quarter;
// else 1.
double desktopScaleFrom(const char* gdkScale, std::optional<double> xftDpi);

} // namespace platform
