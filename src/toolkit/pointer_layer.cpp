// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/pointer_layer.h"

#include <algorithm>

#include "toolkit/canvas.h"
#include "toolkit/pointer_art.h"

namespace toolkit {

namespace {

// An animated pointer's image at the scale: pixel art stays sharp at whole scales.
Bitmap scaledFrame(const platform::PointerImage& image, const Scale& scale)
{
    if (image.width <= 0 || image.height <= 0 || image.pixels.size() < size_t(image.width) * size_t(image.height))
        return {};
    Bitmap bitmap = Bitmap::unfilled(image.width, image.height);
    std::copy_n(image.pixels.begin(), bitmap.pixels.size(), bitmap.pixels.begin());
    if (scale.identity())
        return bitmap;
    const int width = scale.length(image.width), height = scale.length(image.height);
    return scale.percent() % 100 == 0 ? scaleBitmap(bitmap, width, height) : smoothScaleBitmap(bitmap, width, height);
}

} // namespace

void PointerLayer::makePictures(const Scale& scale)
{
    if (percent_ == scale.percent())
        return;
    percent_ = scale.percent();
    PointerArt arrow = drawArrowPointer(scale.factor());
    arrow_ = std::move(arrow.bitmap);
    arrowHot_ = arrow.hotSpot;
    PointerArt hand = drawHandPointer(scale.factor());
    hand_ = std::move(hand.bitmap);
    handHot_ = hand.hotSpot;
    framesOf_.reset();
    frames_.clear();
    frameHots_.clear();
}

const Bitmap& PointerLayer::picture(const platform::DrawnPointer& pointer, platform::PointerShape shape, Point& hotSpot)
{
    if (pointer.animated) {
        if (framesOf_ != pointer.animated) {
            framesOf_ = pointer.animated;
            frames_.clear();
            frameHots_.clear();
            const Scale scale(percent_ / 100.0, {});
            for (const platform::PointerImage& image : framesOf_->images) {
                frames_.push_back(scaledFrame(image, scale));
                const Bitmap& made = frames_.back();
                frameHots_.push_back({ std::clamp(scale.toDevice(image.hotX), 0, std::max(made.width - 1, 0)),
                    std::clamp(scale.toDevice(image.hotY), 0, std::max(made.height - 1, 0)) });
            }
        }
        if (pointer.image < frames_.size() && !frames_[pointer.image].empty()) {
            hotSpot = frameHots_[pointer.image];
            return frames_[pointer.image];
        }
    }
    if (shape == platform::PointerShape::Hand) {
        hotSpot = handHot_;
        return hand_;
    }
    hotSpot = arrowHot_;
    return arrow_;
}

std::vector<Rect> PointerLayer::follow(platform::Platform& desktop, const Scale& scale, platform::PointerShape shape)
{
    std::optional<platform::DrawnPointer> now = desktop.drawnPointer();
    if (now == shown_ && (!now || (percent_ == scale.percent() && shape == shownShape_)))
        return {};
    std::vector<Rect> changed;
    if (!area_.empty())
        changed.push_back(area_);
    shown_ = std::move(now);
    shownShape_ = shape;
    bitmap_ = nullptr;
    area_ = {};
    if (shown_) {
        makePictures(scale);
        Point hot;
        bitmap_ = &picture(*shown_, shape, hot);
        const Size screen = scale.deviceScreen();
        origin_ = { shown_->at.x - hot.x, shown_->at.y - hot.y };
        area_ = platform::intersect({ origin_.x, origin_.y, bitmap_->width, bitmap_->height }, { 0, 0, screen.width, screen.height });
        if (!area_.empty())
            changed.push_back(area_);
    }
    return changed;
}

void PointerLayer::draw(Canvas device) const
{
    if (bitmap_ && !platform::intersect(area_, device.clip()).empty())
        device.drawBitmap(*bitmap_, origin_.x, origin_.y);
}

} // namespace toolkit
