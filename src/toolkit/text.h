// SPDX-License-Identifier: GPL-3.0-or-later
// Text on the screen: fonts found through fontconfig, glyphs rendered by FreeType.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/bitmap.h"

namespace toolkit {

// The family the toolkit's own dialogs are drawn in, their title and their text.
inline constexpr char kDialogFontFamily[] = "DejaVu Sans";

struct Font {
    std::string family = "MS Sans Serif";
    int pixelHeight = 13;  // the character height in pixels
    bool bold = false;
    uint32_t color = rgb(0, 0, 0);
};

class TextRenderer {
public:
    virtual ~TextRenderer() = default;
    // One line of text as an alpha mask: each pixel's alpha is the glyph coverage, its colour white.
    // The mask is lineHeight(font) high and as wide as the text's advance.
    virtual Bitmap renderLine(const Font& font, std::string_view text) = 0;
    virtual int textWidth(const Font& font, std::string_view text) = 0;
    virtual int lineHeight(const Font& font) = 0;
    // Where baseline-aligned text of this font starts, measured down from the line's top.
    virtual int ascent(const Font& font) = 0;
    // Whether the font has a glyph of its own for every character of the text (none drawn as the
    // missing-glyph box).
    virtual bool drawsAll(const Font& font, std::string_view text) = 0;
};

// Resolves "Arial" to a metric-compatible face and "MS Sans Serif" to the closest sans face.
// Throws std::runtime_error when no usable font is installed.
std::unique_ptr<TextRenderer> makeTextRenderer();

// Reads the font configuration and opens the given fonts on a thread of its own, to be done while
// the display is opened and the window made; the next makeTextRenderer() on this thread waits for it
// and returns it (or throws its error). The configuration is let go once these fonts are found: give
// every family the program draws with, so that none reads it again later. The dialogs' font is
// always opened too.
void startLoadingFonts(std::vector<Font> fonts);

} // namespace toolkit
