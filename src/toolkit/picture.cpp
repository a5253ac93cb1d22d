// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/picture.h"

#include <algorithm>
#include <cstring>

#include "toolkit/canvas.h"

namespace toolkit {

Picture::Picture(Form& owner, std::string name, const Rect& bounds) : Element(owner, std::move(name), bounds) {}

void Picture::changed()
{
    cache_.source = nullptr;
    invalidate();
}

void Picture::setGraphic(std::shared_ptr<const Graphic> graphic)
{
    graphic_ = std::move(graphic);
    if (autoSize_ && graphic_) {
        const Size s = graphic_->size();
        setBounds(left(), top(), s.width, s.height);
    }
    changed();
}

void Picture::setAutoSize(bool on)
{
    autoSize_ = on;
    if (on && graphic_) {
        const Size s = graphic_->size();
        setBounds(left(), top(), s.width, s.height);
    }
}

void Picture::setStretch(bool on) { stretch_ = on; changed(); }
void Picture::setProportional(bool on) { proportional_ = on; changed(); }
void Picture::setCenter(bool on) { center_ = on; changed(); }
void Picture::setTransparent(bool on) { transparent_ = on; changed(); }

namespace {

// A photo turned upright whose shape differs from the frame's by more than half again: stretched,
// a portrait photo on a landscape screen would come out three times too wide.
bool shapesDiffer(Size picture, int width, int height)
{
    const int64_t pictureByFrame = int64_t(picture.width) * height;
    const int64_t frameByPicture = int64_t(width) * picture.height;
    return 2 * pictureByFrame > 3 * frameByPicture || 2 * frameByPicture > 3 * pictureByFrame;
}

} // namespace

Rect Picture::drawnRect() const
{
    if (!graphic_)
        return {};
    const Size picture = graphic_->size();
    int w = picture.width;
    int h = picture.height;
    if (stretch_ && !proportional_ && w > 0 && h > 0 && width() > 0 && height() > 0 && graphic_->turnedUpright() &&
        shapesDiffer(picture, width(), height())) {
        // It fills the frame keeping its proportions, centred; what overhangs is cut off.
        if (int64_t(w) * height() > int64_t(h) * width()) {
            w = int(int64_t(w) * height() / h);
            h = height();
        } else {
            h = int(int64_t(h) * width() / w);
            w = width();
        }
        return {left() + (width() - w) / 2, top() + (height() - h) / 2, w, h};
    }
    const bool fit = stretch_ || (proportional_ && (w > width() || h > height()));
    if (fit) {
        if (!proportional_ || w <= 0 || h <= 0) {
            w = width();
            h = height();
        } else if (int64_t(w) * height() <= int64_t(h) * width()) {
            // The height limits: fill it, the width follows the aspect ratio.
            w = int(int64_t(w) * height() / h);
            h = height();
        } else {
            h = int(int64_t(h) * width() / w);
            w = width();
        }
    }
    int x = left();
    int y = top();
    if (center_) {
        x += (width() - w) / 2;
        y += (height() - h) / 2;
    }
    return {x, y, w, h};
}

bool Picture::covers(const Rect& area, const Scale& scale) const
{
    if (!graphic_ || transparent_)
        return false;
    const Rect drawn = scale.toDevice(drawnRect());
    if (platform::intersect(platform::intersect(drawn, scale.toDevice(bounds())), area) != area)
        return false;
    // Whether every pixel is opaque is learnt when the picture is made ready to draw; doing that
    // now spares the window a fill that the picture would paint over at once.
    return prepared(drawn, !scale.identity()) && cache_.opaque;
}

namespace {

// Clears the pixels of the key colour (the source's bottom-left pixel, whatever its alpha).
void clearKeyColour(Bitmap& bitmap, const Bitmap& source)
{
    const uint32_t key = source.at(0, source.height - 1) | 0xFF000000u;
    for (uint32_t& p : bitmap.pixels)
        if ((p | 0xFF000000u) == key)
            p = 0;
}

} // namespace

const Bitmap* Picture::prepared(const Rect& target, bool smooth) const
{
    if (target.empty())
        return nullptr;
    const bool kept = cache_.source == graphic_.get() && cache_.width == target.width && cache_.height == target.height &&
                      cache_.transparent == transparent_ && cache_.smoothAsked == smooth;
    // A copy already made is drawn without asking the graphic for its pixels, which it may have
    // given back.
    if (kept && !cache_.direct)
        return &cache_.bitmap;
    const Bitmap& source = graphic_->pixelsFor({target.width, target.height});
    if (source.empty())
        return nullptr;
    const bool sameSize = source.width == target.width && source.height == target.height;
    const bool smoothly = smooth && !sameSize;
    // A picture drawn at its own size without a key colour needs no copy of its own.
    const bool direct = sameSize && !transparent_;
    if (!kept) {
        // The copy for the old size goes first: both at once would be twice a screen's pixels.
        cache_.bitmap = Bitmap();
        if (smoothly) {
            // The key colour goes before scaling, so that none of it bleeds into the edges.
            Bitmap keyed;
            if (transparent_) {
                keyed = source;
                clearKeyColour(keyed, source);
            }
            cache_.bitmap = smoothScaleBitmap(transparent_ ? keyed : source, target.width, target.height);
        } else if (!direct) {
            cache_.bitmap = sameSize ? source : scaleBitmap(source, target.width, target.height);
            if (transparent_)
                clearKeyColour(cache_.bitmap, source);
        }
        const Bitmap& drawn = direct ? source : cache_.bitmap;
        // Opaque pixels stay opaque at their own size and scaled to the nearest pixel.
        cache_.opaque = (!transparent_ && !smoothly && graphic_->knownOpaque()) || drawn.opaque();
        cache_.source = graphic_.get();
        cache_.width = target.width;
        cache_.height = target.height;
        cache_.transparent = transparent_;
        cache_.smoothAsked = smooth;
        cache_.direct = direct;
        if (freesSource_ && !direct)
            graphic_->releasePixels(); // `source` is gone from here on
    }
    return direct ? &source : &cache_.bitmap;
}

void Picture::draw(Canvas& canvas) const
{
    if (!graphic_)
        return;
    const Rect target = canvas.toDevice(drawnRect());
    const Bitmap* ready = prepared(target, !canvas.scale().identity());
    if (!ready)
        return;
    const Bitmap& drawn = *ready;
    // The picture never draws outside its element.
    Canvas clipped = canvas.clipped(bounds()).device();
    if (!cache_.opaque) {
        clipped.drawBitmap(drawn, target.x, target.y);
        return;
    }
    const Rect area = platform::intersect(clipped.clip(), target);
    for (int y = area.y; y < area.bottom(); ++y)
        std::memcpy(canvas.frame().row(y) + area.x, drawn.pixels.data() + size_t(y - target.y) * size_t(drawn.width) + size_t(area.x - target.x),
                    size_t(area.width) * 4);
}

} // namespace toolkit
