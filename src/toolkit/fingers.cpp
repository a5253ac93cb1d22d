// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/fingers.h"

namespace toolkit {

using platform::Event;
using platform::Point;

namespace {

bool within(Point a, Point b, int distance)
{
    const int64_t dx = a.x - b.x;
    const int64_t dy = a.y - b.y;
    return dx * dx + dy * dy <= int64_t(distance) * distance;
}

} // namespace

void Fingers::pointerNowAt(Point logical)
{
    if (finger_ && putAt_ && logical != *putAt_)
        lost_ = true;
}

Fingers::Step Fingers::take(const Event& event, int tapDistance)
{
    const Point at{event.x, event.y};
    if (event.type == Event::Type::FingerDown) {
        if (finger_)
            return {};  // a second finger
        finger_ = event.finger;
        downAt_ = at;
        putAt_.reset();
        strayed_ = spent_ = lost_ = false;
        return {.pointTo = at, .enter = true};
    }
    if (!finger_ || event.finger != *finger_)
        return {};
    strayed_ = strayed_ || !within(at, downAt_, tapDistance);
    const bool lost = lost_;
    if (event.type == Event::Type::FingerUp)
        finger_.reset();
    if (lost)
        return {};
    if (event.type == Event::Type::FingerMove)
        return {.pointTo = at};
    return {.pointTo = at, .tap = !strayed_};
}

} // namespace toolkit
