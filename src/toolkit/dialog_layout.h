// SPDX-License-Identifier: GPL-3.0-or-later
// Where everything of a message box goes: sizes, places and the pictures of its parts, worked out
// once when the box opens so that every repaint only copies pixels.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "toolkit/bitmap.h"
#include "toolkit/text.h"

namespace toolkit {

class Canvas;

// Places are relative to the box's top-left corner unless said otherwise.
struct DialogLayout {
    struct TextRun {
        int line = 0; // which line of the text
        int column = 0; // 0 before the line's first tab, 1 after it, and so on
        int x = 0; // left edge, relative to the text area
        int y = 0; // top, relative to the text area
        std::string text;
        Bitmap mask;
    };

    Font font; // the font of the text, the caption and the button
    int lineWidth = 1; // of the box's frame and the button's border lines
    int tabWidth = 0; // distance between tab stops
    Rect box; // in screen coordinates
    Rect titleBar;
    Rect body;
    Rect buttonStrip;
    Rect iconArea;
    Rect textArea;
    Rect okButton;

    Bitmap icon;
    Bitmap caption;
    Point captionAt;
    Bitmap okLabel;
    Point okLabelAt;
    std::vector<TextRun> runs;

    Rect shadowArea; // what the box's shadow may darken, from the box's corner
};

// The lines of a message text: CR LF, a bare LF and a bare CR each end a line. A break at the very
// end still starts a line, an empty one.
std::vector<std::string_view> splitLines(std::string_view text);

// The box for this caption, text and icon flags, sized to its contents and centred on the screen,
// never larger than the screen; all in device pixels, every size and the font `scale` times as large.
DialogLayout layoutDialog(TextRenderer& renderer, const std::string& caption, const std::string& text, unsigned flags, Size screen, double scale = 1);

// The soft shadow under a box at `box`, blended over what the canvas holds there.
void drawSoftShadow(Canvas& canvas, const Rect& box);

} // namespace toolkit
