// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sdl/focus_recheck.h"

namespace platform {

void FocusRecheck::broughtBack(uint32_t now) {
    broughtBack_ = true;
    broughtBackAt_ = now;
    waiting_ = false;
}

bool FocusRecheck::answerNow(uint32_t now) {
    if (broughtBack_ && now - broughtBackAt_ < guardMs) {
        waiting_ = true;
        return false;
    }
    return true;
}

bool FocusRecheck::due(uint32_t now) {
    if (!waiting_ || now - broughtBackAt_ < guardMs) {
        return false;
    }
    waiting_ = false;
    return true;
}

std::optional<uint32_t> FocusRecheck::msToDue(uint32_t now) const {
    if (!waiting_) {
        return std::nullopt;
    }
    const uint32_t passed = now - broughtBackAt_;
    return passed >= guardMs ? 0 : guardMs - passed;
}

} // namespace platform
