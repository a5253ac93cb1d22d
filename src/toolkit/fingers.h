// SPDX-License-Identifier: GPL-3.0-or-later
// Fingers on a touch screen, as the player's pointer.
//
// The first finger down drives the pointer until it lifts; every other finger meanwhile is
// ignored, whatever order they lift in. Going down, the finger takes the pointer where it touches
// and counts as the pointer entering what lies there; moving, the pointer follows it through every
// reported place; lifting, the pointer goes where it lifted. A lift within the tap distance of
// where the finger went down, however long it stayed, is a tap: one left click where it lifted,
// unless the touch was spent (the program acted on it, as on a hen caught) or the pointer was taken
// from the finger (the program or the mouse moved it elsewhere): then the finger moves nothing more
// and clicks nothing. A finger never presses a button while it is down, so nothing it passes over
// is dragged, and it never makes a right click.
//
// Positions are device pixels, as the platform reports them.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/platform.h"

namespace toolkit {

class Fingers {
public:
    // How far a finger may stray, in logical pixels, and its lift still be a tap.
    static constexpr int TapDistance = 20;

    // What one finger event asks of the message loop.
    struct Step {
        std::optional<platform::Point> pointTo;  // move the pointer here; the move reaches what lies there
        bool enter = false;                      // and count it as the pointer entering that
        bool tap = false;                        // then one left click there, unless the touch is spent
    };

    // tapDistance in device pixels.
    Step take(const platform::Event& event, int tapDistance);
    // Where the pointer is now, before an event is taken: away from where the finger put it (in
    // logical pixels), the finger has lost it.
    void pointerNowAt(platform::Point logical);
    // Where taking the last event put the pointer, in logical pixels.
    void pointerPutAt(platform::Point logical) { putAt_ = logical; }
    // The touch did its work: its lift clicks nothing. It stays spent until the next finger goes
    // down, so a hen caught by the lift's own move spends the lift.
    void spend() { spent_ = true; }
    bool spent() const { return spent_; }
    // The touch is over for the game (the window lost the focus): the finger's later events are
    // ignored, and the next finger down is taken, so no finger stays held when its lift goes astray.
    void cancel() { finger_.reset(); }
    bool touching() const { return finger_.has_value(); }

private:
    std::optional<int64_t> finger_;
    platform::Point downAt_;
    std::optional<platform::Point> putAt_;
    bool strayed_ = false;
    bool spent_ = false;
    bool lost_ = false;
};

} // namespace toolkit
