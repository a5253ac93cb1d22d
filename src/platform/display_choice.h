// SPDX-License-Identifier: GPL-3.0-or-later
// What the user asked of the display when starting the game; the real backend honours it.
#pragma once

namespace platform {

enum class VideoBackend { Automatic, X11, Wayland };

struct DisplayChoice {
    double scale = 0;  // the desktop scale factor to use; 0: the desktop's own
    VideoBackend backend = VideoBackend::Automatic;
};

} // namespace platform
