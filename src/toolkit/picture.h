// SPDX-License-Identifier: GPL-3.0-or-later
// A picture element: shows a graphic by the stretch, proportional, centre and key-colour rules.
#pragma once

#include <memory>

#include "toolkit/element.h"

namespace toolkit {

class Picture final : public Element {
public:
    Picture(Form& owner, std::string name, const Rect& bounds);

    const std::shared_ptr<const Graphic>& graphic() const { return graphic_; }
    // Replaces what the picture shows; with autoSize on, the element takes the graphic's size.
    void setGraphic(std::shared_ptr<const Graphic> graphic);
    // Copies another picture's graphic; later changes of either leave the other alone.
    void assign(const Picture& other) { setGraphic(other.graphic_); }

    bool autoSize() const { return autoSize_; }
    void setAutoSize(bool on);
    bool stretch() const { return stretch_; }
    void setStretch(bool on);
    bool proportional() const { return proportional_; }
    void setProportional(bool on);
    bool center() const { return center_; }
    void setCenter(bool on);
    // Leaves out the pixels of the key colour: the colour of the graphic's bottom-left pixel.
    bool transparent() const { return transparent_; }
    void setTransparent(bool on);
    // For a picture that fills the screen and changes seldom: once it has its own copy fitted to the
    // screen, the graphic gives back its pixels where it can make them again (reading its file) when
    // the picture is next fitted, after a change of screen. Off by default: a graphic that pictures
    // share, such as a hen's, would be read again whenever one of them turns.
    bool freesSource() const { return freesSource_; }
    void setFreesSource(bool on) { freesSource_ = on; }

    // Where the graphic lands inside the frame, by the drawing rules.
    Rect drawnRect() const;
    void draw(Canvas& canvas) const override;
    bool covers(const Rect& area, const Scale& scale) const override;

private:
    void changed();
    // The pixels to draw at the device size of `target`, made ready (key colour cleared, scaled:
    // smoothly when the desktop is scaled) if they are not; nullptr when there is nothing to draw.
    const Bitmap* prepared(const Rect& target, bool smooth) const;

    std::shared_ptr<const Graphic> graphic_;
    bool autoSize_ = false;
    bool stretch_ = false;
    bool proportional_ = false;
    bool center_ = false;
    bool transparent_ = false;
    bool freesSource_ = false;

    // The graphic scaled to its drawn size, key colour turned clear; made when first drawn.
    struct Cache {
        const Graphic* source = nullptr;
        int width = -1;
        int height = -1;
        bool transparent = false;
        bool smoothAsked = false; // smooth scaling asked for: the desktop is scaled
        bool direct = false; // the graphic's own pixels are drawn, no copy
        bool opaque = true;
        Bitmap bitmap;
    };
    mutable Cache cache_;
};

} // namespace toolkit
