// SPDX-License-Identifier: GPL-3.0-or-later
// When to answer a loss of focus that follows the game's own bring-back closely. Some desktops
// take the focus away again as soon as they give it (weston through Xwayland without a keyboard),
// and answering each loss at once would bring the window back for ever; but a child switching
// windows twice in quick succession must find the game in front too. So a loss within the guard
// time after a bring-back is not answered then: once that time is over the focus is looked at
// again, and the window brought back if another window has it. Times are the tick count.
#pragma once

#include <cstdint>
#include <optional>

namespace platform {

class FocusRecheck {
public:
    static constexpr uint32_t guardMs = 500;

    // The window was brought back at `now`.
    void broughtBack(uint32_t now);
    // The focus went to another window at `now`: true to answer at once; false when the loss falls
    // in the guard time, and the focus is to be looked at again when it is over.
    bool answerNow(uint32_t now);
    // True once, when a look is due.
    bool due(uint32_t now);
    // How long until the look is due, or nothing when none is waiting.
    std::optional<uint32_t> msToDue(uint32_t now) const;

private:
    bool broughtBack_ = false;
    uint32_t broughtBackAt_ = 0;
    bool waiting_ = false;
};

} // namespace platform
