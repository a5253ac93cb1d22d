// SPDX-License-Identifier: GPL-3.0-or-later
// Glyphs of one font file at one pixel size, rasterised by FreeType and kept for the next line.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

// FreeType's handles, as its own headers declare them; only text_glyphs.cpp includes those.
typedef struct FT_LibraryRec_* FT_Library;
typedef struct FT_FaceRec_* FT_Face;

namespace toolkit {

// One FreeType instance. The faces opened from it must not outlive it.
class GlyphLibrary {
public:
    GlyphLibrary(); // throws std::runtime_error
    ~GlyphLibrary();
    GlyphLibrary(const GlyphLibrary&) = delete;
    GlyphLibrary& operator=(const GlyphLibrary&) = delete;

    FT_Library handle() const { return library_; }

private:
    FT_Library library_ = nullptr;
};

// A glyph's coverage, placed relative to the pen on the baseline.
struct Glyph {
    int left = 0; // the coverage's left edge, right of the pen
    int top = 0; // its top row, above the baseline
    int width = 0;
    int height = 0;
    int advance = 0; // where the pen goes next, in 1/64 pixel
    std::vector<uint8_t> coverage; // width × height, row by row, 0 to 255
};

class GlyphFace {
public:
    // pixelHeight is the em size in pixels. embolden draws the outlines heavier, for a bold font
    // whose family has no bold face installed. Throws std::runtime_error when the file will not open.
    GlyphFace(const GlyphLibrary& library, const std::string& file, int index, int pixelHeight, bool embolden);
    ~GlyphFace();
    GlyphFace(const GlyphFace&) = delete;
    GlyphFace& operator=(const GlyphFace&) = delete;

    // A line is lineHeight() high with the baseline ascent() below its top, the whole of the
    // face's ascender and descender rounded outwards.
    int ascent() const { return ascent_; }
    int lineHeight() const { return lineHeight_; }

    // The face's glyph for a character; 0, its missing-glyph box, for one it lacks.
    uint32_t glyphIndex(char32_t character) const;
    // The pen's move between two glyphs set side by side, in 1/64 pixel, not rounded to whole pixels.
    int kerning(uint32_t left, uint32_t right) const;
    // Rasterised once and kept: the reference stays valid until the next forgetIfLarge().
    const Glyph& glyph(uint32_t index);
    // Lets the kept glyphs go when they have grown large (a face drawn very big).
    void forgetIfLarge();

private:
    Glyph rasterise(uint32_t index) const;

    FT_Face face_ = nullptr;
    bool embolden_;
    bool kerns_;
    int ascent_ = 0;
    int lineHeight_ = 0;
    std::unordered_map<uint32_t, Glyph> glyphs_;
    size_t keptBytes_ = 0;
};

} // namespace toolkit
