// SPDX-License-Identifier: GPL-3.0-or-later
// A timer ticks on the window's thread, as a message of the message loop.
//
// Interval 0 never ticks. Switching on a timer that was off, or changing the interval of a running
// one, starts a new full period. Ticks do not pile up: after a long block at most one arrives.
//
// A tolerance lets a tick come up to that much late, so that it shares a wake-up of the loop with
// other work instead of waking it alone; a timer without one ticks as soon as it is due.
#pragma once

#include <cstdint>
#include <functional>

#include "toolkit/component.h"

namespace toolkit {

class Timer final : public Component {
public:
    Timer(Form& owner, std::string name, uint32_t interval, bool enabled);
    ~Timer() override;

    uint32_t interval() const { return interval_; }
    void setInterval(uint32_t interval);
    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    uint32_t tolerance() const { return tolerance_; }
    void setTolerance(uint32_t ms) { tolerance_ = ms; }

    std::function<void(Timer& sender)> onTimer;

    // For the message loop.
    bool running() const { return enabled_ && interval_ > 0; }
    uint32_t dueAt() const { return dueAt_; }
    uint32_t latestAt() const { return dueAt_ + tolerance_; }
    bool due(uint32_t now) const { return running() && int32_t(now - dueAt_) >= 0; }
    void fire(uint32_t now);

private:
    void restart();

    uint32_t interval_;
    bool enabled_ = false;
    uint32_t tolerance_ = 0;
    uint32_t dueAt_ = 0;
};

} // namespace toolkit
