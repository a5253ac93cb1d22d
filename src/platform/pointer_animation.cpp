// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/pointer_animation.h"

#include <algorithm>
#include <climits>

namespace platform {

// Keeps the animated pointer's place as a step index and the tick at which that step began, both
// set by start and moved on only by advance. The wait queries and drawnAt read that state without
// changing it, so they lag behind the clock until advance has been called.
void PointerAnimation::start(std::shared_ptr<const AnimatedPointer> pointer, uint32_t now)
{
    const bool usable = pointer && !pointer->steps.empty()
        && std::ranges::all_of(pointer->steps, [&](const AnimatedPointer::Step& step) { return step.image < pointer->images.size(); });
    pointer_ = usable ? std::move(pointer) : nullptr;
    step_ = 0;
    stepStart_ = now;
    cycleMs_ = 0;
    if (pointer_)
        for (const AnimatedPointer::Step& step : pointer_->steps)
            cycleMs_ += step.durationMs;
}

bool PointerAnimation::advance(uint32_t now)
{
    // With a cycle of 0 the division below would divide by zero and the loop would never end.
    if (!pointer_ || cycleMs_ == 0)
        return false;
    const auto& steps = pointer_->steps;
    // Unsigned subtraction stays right across the tick wrap: from 0xFFFFFFF0 to 0x10 is 32 ms.
    uint32_t elapsed = now - stepStart_;
    if (elapsed < steps[step_].durationMs)
        return false;
    const size_t before = step_;
    // After a long block, skip whole cycles rather than stepping through them.
    if (elapsed >= cycleMs_ + steps[step_].durationMs) {
        // Steps of 100 and 200 ms, 750 ms into the first: 600 are skipped, 150 remain, and the
        // loop stops 50 ms into the second.
        const uint32_t skipped = (elapsed - steps[step_].durationMs) / cycleMs_ * cycleMs_;
        stepStart_ += skipped;
        elapsed -= skipped;
    }
    while (elapsed >= steps[step_].durationMs) {
        stepStart_ += steps[step_].durationMs;
        elapsed -= steps[step_].durationMs;
        step_ = (step_ + 1) % steps.size();
    }
    return steps[step_].image != steps[before].image;
}

uint32_t PointerAnimation::msToNextStep(uint32_t now) const
{
    if (!pointer_ || cycleMs_ == 0)
        return UINT32_MAX;
    const uint32_t elapsed = now - stepStart_;
    const uint32_t duration = pointer_->steps[step_].durationMs;
    return elapsed >= duration ? 0 : duration - elapsed;
}

uint32_t PointerAnimation::msToLatestStep(uint32_t now) const
{
    if (!pointer_ || cycleMs_ == 0)
        return UINT32_MAX;
    const uint32_t elapsed = now - stepStart_;
    const uint32_t duration = pointer_->steps[step_].durationMs;
    // A 100 ms step may thus run to 125 ms.
    const uint32_t latest = duration + duration / 4;
    return elapsed >= latest ? 0 : latest - elapsed;
}

DrawnPointer PointerAnimation::drawnAt(Point at) const
{
    DrawnPointer drawn;
    drawn.at = at;
    if (running()) {
        drawn.animated = pointer_;
        drawn.image = image();
    }
    return drawn;
}

} // namespace platform
