// SPDX-License-Identifier: GPL-3.0-or-later
// Logical pixels, which the scene is laid out in, and device pixels, which the screen shows.
//
// At scale s a logical pixel l covers the device pixels from l*s up to (l+1)*s. Every position
// that crosses between the toolkit and the desktop goes through here, both ways: to the device
// it lands on the first device pixel of the logical one, back it rounds down, so a logical
// position survives the round trip. A rectangle keeps its device size wherever it sits, so a
// moving picture is scaled once; one that reaches the logical screen's far edge reaches the
// device screen's, which may be a pixel or two wider than s times the logical one.
#pragma once

#include "platform/platform.h"

namespace toolkit {

class Scale {
public:
    static constexpr int MinPercent = 100;
    static constexpr int MaxPercent = 800;

    // Scale 1 on a screen of any size.
    Scale() = default;
    // The factor to the nearest hundredth, held between 1 and 8, for a screen of the given device
    // size. Below 1 a device pixel would stand for several logical ones, and a position could not
    // go to the device and come back.
    Scale(double factor, platform::Size deviceScreen);

    int percent() const { return percent_; }
    double factor() const { return percent_ / 100.0; }
    bool identity() const { return percent_ == 100; }
    // The screen in device pixels, and in logical ones: the device size divided by s, rounded down.
    platform::Size deviceScreen() const { return device_; }
    platform::Size logicalScreen() const { return {toLogical(device_.width), toLogical(device_.height)}; }

    int toDevice(int logical) const;
    int toLogical(int device) const;
    platform::Point toDevice(platform::Point p) const { return {toDevice(p.x), toDevice(p.y)}; }
    // The last device pixels of the screen, beyond s times the logical screen, count as its last
    // logical pixel.
    platform::Point toLogical(platform::Point p) const;
    platform::Rect toDevice(const platform::Rect& r) const;
    // The logical rectangle holding every logical pixel the device one touches.
    platform::Rect toLogical(const platform::Rect& r) const;
    // A length: s times as long, rounded up; and back, rounded up, so nothing of it is lost.
    int length(int logical) const;
    int lengthToLogical(int device) const;
    // A font's pixel height: s times as high, to the nearest pixel.
    int fontHeight(int logical) const;

    friend bool operator==(const Scale&, const Scale&) = default;

private:
    int percent_ = 100;
    platform::Size device_;
};

} // namespace toolkit
