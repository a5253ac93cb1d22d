// SPDX-License-Identifier: GPL-3.0-or-later
// The animated pointer's clock: which of its steps shows at a given tick count.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/platform.h"

namespace platform {

class PointerAnimation {
public:
    // Starts at the first step at `now`; nullptr, or a pointer without steps or with a step
    // naming no image, stops the animation.
    void start(std::shared_ptr<const AnimatedPointer> pointer, uint32_t now);
    void stop() { start(nullptr, 0); }

    bool running() const { return pointer_ != nullptr; }
    const std::shared_ptr<const AnimatedPointer>& pointer() const { return pointer_; }
    // The image of the step shown now; 0 when stopped.
    size_t image() const { return running() ? pointer_->steps[step_].image : 0; }

    // Moves on to the step due at `now`, skipping whole cycles after a long block. True when
    // another image shows now.
    bool advance(uint32_t now);
    // Milliseconds until the next step is due; UINT32_MAX when nothing steps.
    uint32_t msToNextStep(uint32_t now) const;
    // Milliseconds until the next step is due at the latest: a wait may let it come up to a
    // quarter of the step late, so that it shares a wake-up with other work rather than waking
    // the game alone. The steps after it keep their rhythm.
    uint32_t msToLatestStep(uint32_t now) const;

    // The pointer a backend draws itself at `at`: with this animation's image while it runs.
    DrawnPointer drawnAt(Point at) const;

private:
    std::shared_ptr<const AnimatedPointer> pointer_;
    size_t step_ = 0;
    uint32_t stepStart_ = 0;
    uint32_t cycleMs_ = 0;
};

} // namespace platform
