// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/bevel.h"

#include "toolkit/canvas.h"
#include "toolkit/colors.h"

namespace toolkit {

void Bevel::draw(Canvas& canvas) const
{
    // Lowered: a shadow line outside at top and left, a highlight at bottom and right.
    canvas.frameRect(bounds(), colors::BtnShadow, colors::BtnHighlight);
    canvas.frameRect({left() + 1, top() + 1, width() - 2, height() - 2}, colors::BtnHighlight, colors::BtnShadow);
}

} // namespace toolkit
