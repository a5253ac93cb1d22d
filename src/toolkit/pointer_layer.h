// SPDX-License-Identifier: GPL-3.0-or-later
// The pointer the program draws into its own frame, where the desktop leaves that to it: the top
// layer, above the scene, the message boxes and the tooltip, at the desktop's scale.
#pragma once

#include <optional>
#include <vector>

#include "platform/platform.h"
#include "toolkit/bitmap.h"
#include "toolkit/canvas.h"
#include "toolkit/scale.h"

namespace toolkit {

class PointerLayer {
public:
    // Asks the desktop where to draw the pointer and which animated image, if any; else the
    // pointer has the given shape. When that is not what is drawn, returns the device areas to
    // compose again: where it was and where it is now.
    std::vector<Rect> follow(platform::Platform& desktop, const Scale& scale, platform::PointerShape shape);
    // Draws the pointer over what the canvas holds, within its clip.
    void draw(Canvas device) const;

private:
    const Bitmap& picture(const platform::DrawnPointer& pointer, platform::PointerShape shape, Point& hotSpot);
    void makePictures(const Scale& scale);

    std::optional<platform::DrawnPointer> shown_;
    platform::PointerShape shownShape_ = platform::PointerShape::Arrow;
    const Bitmap* bitmap_ = nullptr;
    Point origin_; // the picture's top-left corner, in device pixels
    Rect area_; // what of it lies on the screen

    // The pictures, made for one scale.
    int percent_ = 0;
    Bitmap arrow_, hand_;
    Point arrowHot_, handHot_;
    std::shared_ptr<const platform::AnimatedPointer> framesOf_;
    std::vector<Bitmap> frames_; // one per image, empty where an image is unusable
    std::vector<Point> frameHots_;
};

} // namespace toolkit
