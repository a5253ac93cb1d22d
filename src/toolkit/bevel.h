// SPDX-License-Identifier: GPL-3.0-or-later
// A lowered rectangular frame line.
#pragma once

#include "toolkit/element.h"

namespace toolkit {

class Bevel final : public Element {
public:
    using Element::Element;
    void draw(Canvas& canvas) const override;
};

} // namespace toolkit
