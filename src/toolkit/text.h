// SPDX-License-Identifier: GPL-3.0-or-later
// Text on the screen: fonts found through fontconfig, glyphs rendered by FreeType.
#pragma once

#include <future>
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

// The faces the toolkit itself draws with: its dialogs' (text and icons) and its tooltips' (and a
// label's before it is given a font).
std::vector<Font> toolkitFonts();

// A text renderer made on a thread of its own, to be done while the display is opened and the
// window made: it reads the font configuration and opens the given fonts and the toolkit's own.
// The configuration is let go once these are found: give every face the program draws with, so
// that none reads it again later.
class FontsLoading {
public:
    FontsLoading() = default; // nothing read ahead: take() makes a renderer then
    explicit FontsLoading(std::vector<Font> fonts);
    FontsLoading(FontsLoading&&) = default;
    FontsLoading& operator=(FontsLoading&&) = default;
    ~FontsLoading() = default; // waits for the thread, as std::async's futures do

    // The renderer, waiting for it if need be; throws the error that made it fail.
    std::unique_ptr<TextRenderer> take();

private:
    std::future<std::unique_ptr<TextRenderer>> result_;
};

} // namespace toolkit
