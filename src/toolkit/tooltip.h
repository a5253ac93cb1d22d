// SPDX-License-Identifier: GPL-3.0-or-later
// The small pale yellow box that shows an element's hint near the pointer.
#pragma once

#include <memory>
#include <string>

#include "toolkit/bitmap.h"
#include "toolkit/scale.h"
#include "toolkit/text.h"

namespace toolkit {

// The tooltip's picture for the text: one line per line of the text (CR LF, LF or CR), in the
// desktop's tooltip colours with a thin dark border, its text and room the scale's times as large.
// Opaque; its size is the picture's size, in device pixels.
std::shared_ptr<const Bitmap> renderTooltip(TextRenderer& renderer, const std::string& text, const Scale& scale = {});

// The font of tooltips.
Font tooltipFont();

} // namespace toolkit
