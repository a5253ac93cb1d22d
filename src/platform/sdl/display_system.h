// SPDX-License-Identifier: GPL-3.0-or-later
// The display system SDL draws on, decided once when the display opens: every part of the backend
// that behaves differently on one asks this, and nothing else.
#pragma once

namespace platform {

enum class DisplaySystem {
    X11,      // an X server, Xwayland included
    Wayland,  // natively on a Wayland desktop
    Other,    // any other driver: SDL's offscreen and dummy ones, which tests ask for
};

// The display system of SDL's video driver in use; SDL's video must be up.
DisplaySystem displaySystemInUse();

} // namespace platform
