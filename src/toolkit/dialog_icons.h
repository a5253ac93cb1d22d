// SPDX-License-Identifier: GPL-3.0-or-later
// The message box icons, drawn by hand: information, warning, error and question.
#pragma once

#include "toolkit/bitmap.h"

namespace toolkit {

class TextRenderer;

// The icon that the box flags ask for (their icon bits, 0x10 to 0x40) at size × size pixels, with
// smooth edges; an empty bitmap when the flags ask for none.
Bitmap drawDialogIcon(unsigned flags, int size, TextRenderer& text);

} // namespace toolkit
