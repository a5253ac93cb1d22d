// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/text_glyphs.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

#include <algorithm>
#include <stdexcept>
#include <string>

#include "base/translation.h"

namespace toolkit {

namespace {

std::string describe(FT_Error error)
{
    if (const char* text = FT_Error_String(error))
        return text;
    return "FreeType error " + std::to_string(error);
}

// 26.6 fixed point rounded up to whole pixels, for negative values too.
int ceilPixels(FT_Pos value)
{
    return int(((value + 63) & -64) / 64);
}

// What the kept glyphs of one face may take before they are let go: a few hundred glyphs at the
// sizes of a dialog, the digits of the countdown at two hundred pixels.
constexpr size_t kKeptGlyphBytes = 4u << 20;

} // namespace

GlyphLibrary::GlyphLibrary()
{
    if (const FT_Error error = FT_Init_FreeType(&library_))
        // TRANSLATORS: %s is FreeType's own message, in English.
        throw std::runtime_error(formatText(_("Cannot start the font renderer: %s"), { describe(error) }));
}

GlyphLibrary::~GlyphLibrary()
{
    FT_Done_FreeType(library_);
}

GlyphFace::GlyphFace(const GlyphLibrary& library, const std::string& file, int index, int pixelHeight, bool embolden)
    : embolden_(embolden)
{
    if (const FT_Error error = FT_New_Face(library.handle(), file.c_str(), index, &face_))
        // TRANSLATORS: %1$s is a font file, %2$s FreeType's own message, in English.
        throw std::runtime_error(formatText(_("Cannot open the font \"%1$s\": %2$s"), { file, describe(error) }));
    if (const FT_Error error = FT_Set_Pixel_Sizes(face_, 0, FT_UInt(pixelHeight))) {
        FT_Done_Face(face_);
        // TRANSLATORS: %1$s is a font file, %2$s FreeType's own message, in English.
        throw std::runtime_error(formatText(_("Cannot size the font \"%1$s\": %2$s"), { file, describe(error) }));
    }
    kerns_ = FT_HAS_KERNING(face_);
    if (FT_IS_SCALABLE(face_)) {
        const FT_Fixed scale = face_->size->metrics.y_scale;
        ascent_ = ceilPixels(FT_MulFix(face_->ascender, scale));
        lineHeight_ = ceilPixels(FT_MulFix(face_->ascender - face_->descender, scale));
    } else {
        ascent_ = ceilPixels(face_->size->metrics.ascender);
        lineHeight_ = ceilPixels(face_->size->metrics.height);
    }
    // A face that says nothing of its height still gets a line to stand on.
    lineHeight_ = std::max(lineHeight_, 1);
    ascent_ = std::clamp(ascent_, 1, lineHeight_);
}

GlyphFace::~GlyphFace()
{
    FT_Done_Face(face_);
}

uint32_t GlyphFace::glyphIndex(char32_t character) const
{
    return FT_Get_Char_Index(face_, FT_ULong(character));
}

int GlyphFace::kerning(uint32_t left, uint32_t right) const
{
    FT_Vector delta {};
    if (!kerns_ || left == 0 || right == 0 || FT_Get_Kerning(face_, left, right, FT_KERNING_UNFITTED, &delta) != 0)
        return 0;
    return int(delta.x);
}

const Glyph& GlyphFace::glyph(uint32_t index)
{
    if (const auto it = glyphs_.find(index); it != glyphs_.end())
        return it->second;
    Glyph made = rasterise(index);
    keptBytes_ += made.coverage.size() + sizeof(Glyph);
    return glyphs_.emplace(index, std::move(made)).first->second;
}

void GlyphFace::forgetIfLarge()
{
    if (keptBytes_ <= kKeptGlyphBytes)
        return;
    glyphs_.clear();
    keptBytes_ = 0;
}

Glyph GlyphFace::rasterise(uint32_t index) const
{
    Glyph glyph;
    if (FT_Load_Glyph(face_, index, FT_LOAD_DEFAULT) != 0)
        return glyph; // a glyph that will not load takes no room and shows nothing
    FT_GlyphSlot slot = face_->glyph;
    if (embolden_)
        FT_GlyphSlot_Embolden(slot);
    glyph.advance = int(slot->advance.x);
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0)
        return glyph;

    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY && bitmap.pixel_mode != FT_PIXEL_MODE_MONO)
        return glyph;
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    glyph.width = int(bitmap.width);
    glyph.height = int(bitmap.rows);
    glyph.coverage.resize(size_t(glyph.width) * size_t(glyph.height));
    const int grays = std::max(int(bitmap.num_grays) - 1, 1);
    for (int y = 0; y < glyph.height; ++y) {
        const uint8_t* row = bitmap.buffer + ptrdiff_t(y) * bitmap.pitch;
        uint8_t* out = &glyph.coverage[size_t(y) * size_t(glyph.width)];
        for (int x = 0; x < glyph.width; ++x) {
            if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO)
                out[x] = (row[x / 8] >> (7 - x % 8) & 1) ? 255 : 0;
            else
                out[x] = uint8_t(std::min(row[x] * 255 / grays, 255));
        }
    }
    return glyph;
}

} // namespace toolkit
