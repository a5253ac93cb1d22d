// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/timer.h"

#include "toolkit/application.h"
#include "toolkit/form.h"

namespace toolkit {

Timer::Timer(Form& owner, std::string name, uint32_t interval, bool enabled) : Component(owner, std::move(name)), interval_(interval)
{
    application().addTimer(*this);
    setEnabled(enabled);
}

Timer::~Timer() { application().removeTimer(*this); }

void Timer::restart() { dueAt_ = application().ticks() + interval_; }

void Timer::setEnabled(bool on)
{
    if (on == enabled_)
        return;
    enabled_ = on;
    if (on)
        restart();
}

void Timer::setInterval(uint32_t interval)
{
    if (interval == interval_)
        return;
    interval_ = interval;
    if (enabled_)
        restart();
}

void Timer::fire(uint32_t now)
{
    // The next tick comes a full period after this one is delivered: missed ticks are not made up.
    dueAt_ = now + interval_;
    if (onTimer)
        onTimer(*this);
}

} // namespace toolkit
