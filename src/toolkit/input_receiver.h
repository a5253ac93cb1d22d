// SPDX-License-Identifier: GPL-3.0-or-later
// Whatever takes the window's input: the window itself, or a modal box open above it. The
// application hands each input to the top of its stack of receivers, the main window at the
// bottom, as a modal box's own loop runs.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace toolkit {

class InputReceiver {
public:
    // Positions are logical pixels of the screen.
    virtual void pointerMove(platform::Point p) = 0;
    virtual void buttonDown(platform::MouseButton button, platform::Point p) = 0;
    virtual void buttonUp(platform::MouseButton button, platform::Point p) = 0;
    virtual void keyDown(uint16_t key) = 0;

protected:
    ~InputReceiver() = default;
};

} // namespace toolkit
