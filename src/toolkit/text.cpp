// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/text.h"

#include <algorithm>
#include <future>
#include <map>
#include <memory>
#include <tuple>
#include <vector>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "toolkit/text_encoding.h"
#include "toolkit/text_fonts.h"
#include "toolkit/text_glyphs.h"
#include "toolkit/tooltip.h"

namespace toolkit {

namespace {

// A line set out: each glyph with the column its pen position falls on.
struct PlacedGlyph {
    const Glyph* glyph;
    int pen;
};

struct Line {
    std::vector<PlacedGlyph> glyphs;
    int left = 0; // the leftmost column with ink or pen, 0 unless a glyph reaches left of the start
    int right = 0; // the rightmost one, past the last advance or the last ink
    int width() const { return right - left; }
};

// The game's texts are Latin script: each character is its own glyph, set side by side with the
// face's kerning. Hinted glyphs advance by whole pixels, kerning and emboldening add fractions of
// one: the pen keeps 1/64 pixel and each glyph stands on the column nearest to it.
class FreeTypeTextRenderer final : public TextRenderer {
public:
    Bitmap renderLine(const Font& font, std::string_view text) override;
    int textWidth(const Font& font, std::string_view text) override { return layOut(open(font), text).width(); }
    int lineHeight(const Font& font) override { return open(font).lineHeight(); }
    int ascent(const Font& font) override { return open(font).ascent(); }
    bool drawsAll(const Font& font, std::string_view text) override;

    // The faces asked for so far stay known; see FontLocator::release().
    void releaseFontConfiguration() { locator_.release(); }

private:
    GlyphFace& open(const Font& font);
    static Line layOut(GlyphFace& face, std::string_view text);

    GlyphLibrary library_; // declared first, so it outlives the faces
    FontLocator locator_;
    using Key = std::tuple<std::string, int, int, bool>; // file, face index, pixel height, bold
    std::map<Key, std::unique_ptr<GlyphFace>> faces_;
};

GlyphFace& FreeTypeTextRenderer::open(const Font& font)
{
    const FontFace& found = locator_.find(font.family, font.bold);
    // The em is the font's pixel height, what a Windows font of height -pixelHeight asks for.
    const int pixels = std::clamp(font.pixelHeight, 1, 4096);
    const Key key { found.file, found.index, pixels, font.bold };
    if (const auto it = faces_.find(key); it != faces_.end())
        return *it->second;
    auto face = std::make_unique<GlyphFace>(library_, found.file, found.index, pixels, font.bold && !found.bold);
    return *faces_.emplace(key, std::move(face)).first->second;
}

Line FreeTypeTextRenderer::layOut(GlyphFace& face, std::string_view text)
{
    face.forgetIfLarge(); // before the line takes references to kept glyphs
    Line line;
    const std::u32string characters = displayCharacters(text);
    line.glyphs.reserve(characters.size());
    int pen = 0; // 1/64 pixel
    uint32_t previous = 0;
    for (const char32_t character : characters) {
        const uint32_t index = face.glyphIndex(character);
        pen += face.kerning(previous, index);
        previous = index;
        const Glyph& glyph = face.glyph(index);
        const int column = (pen + 32) >> 6;
        if (glyph.width > 0) {
            line.left = std::min(line.left, column + glyph.left);
            line.right = std::max(line.right, column + glyph.left + glyph.width);
        }
        line.glyphs.push_back({ &glyph, column });
        pen += glyph.advance;
        line.right = std::max(line.right, (pen + 63) >> 6);
    }
    return line;
}

bool FreeTypeTextRenderer::drawsAll(const Font& font, std::string_view text)
{
    GlyphFace& face = open(font);
    for (const char32_t character : displayCharacters(text))
        if (face.glyphIndex(character) == 0)
            return false;
    return true;
}

Bitmap FreeTypeTextRenderer::renderLine(const Font& font, std::string_view text)
{
    GlyphFace& face = open(font);
    const Line line = layOut(face, text);
    const int height = face.lineHeight();
    // White throughout; the glyphs' coverage is the alpha. Ink beyond the line's top or bottom (an
    // accent on a capital in some faces) is cut off, so every line of a font stands equally high.
    Bitmap mask(line.width(), height, 0x00FFFFFFu);
    for (const PlacedGlyph& placed : line.glyphs) {
        const Glyph& glyph = *placed.glyph;
        const int x0 = placed.pen + glyph.left - line.left;
        const int y0 = face.ascent() - glyph.top;
        for (int y = std::max(0, -y0); y < glyph.height && y0 + y < height; ++y) {
            const uint8_t* coverage = &glyph.coverage[size_t(y) * size_t(glyph.width)];
            uint32_t* out = &mask.at(x0, y0 + y);
            for (int x = 0; x < glyph.width; ++x) {
                // Neighbours that touch (kerned pairs, emboldened glyphs) add up, as their ink does.
                const uint32_t alpha = std::min<uint32_t>((out[x] >> 24) + coverage[x], 255);
                out[x] = alpha << 24 | 0x00FFFFFFu;
            }
        }
    }
    return mask;
}

} // namespace

std::vector<Font> toolkitFonts()
{
    // The dialogs' text, their icons' letters, the tooltips.
    return { Font { .family = kDialogFontFamily }, Font { .family = "Arial", .bold = true }, tooltipFont() };
}

FontsLoading::FontsLoading(std::vector<Font> fonts)
{
    for (Font& font : toolkitFonts())
        fonts.push_back(std::move(font));
    result_ = std::async(std::launch::async, [fonts = std::move(fonts)] {
        auto renderer = std::make_unique<FreeTypeTextRenderer>();
        for (const Font& font : fonts) {
            try {
                renderer->lineHeight(font);
            } catch (const std::exception&) {
                // No such font: the first text that asks for it says so.
            }
        }
        renderer->releaseFontConfiguration();
#if defined(__GLIBC__)
        // The configuration was read on this thread, into a malloc arena of its own; give its
        // pages back rather than keep them for a thread that is ending.
        malloc_trim(0);
#endif
        return std::unique_ptr<TextRenderer>(std::move(renderer));
    });
}

std::unique_ptr<TextRenderer> FontsLoading::take()
{
    if (result_.valid())
        return result_.get();
    return makeTextRenderer();
}

std::unique_ptr<TextRenderer> makeTextRenderer() { return std::make_unique<FreeTypeTextRenderer>(); }

} // namespace toolkit
