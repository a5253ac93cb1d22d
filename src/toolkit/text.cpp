// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/text.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <future>
#include <map>
#include <stdexcept>
#include <tuple>
#include <vector>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "toolkit/text_encoding.h"
#include "toolkit/text_fonts.h"

namespace toolkit {

namespace {

// SDL2_ttf counts its users; each renderer holds one share for as long as it lives.
class TtfLibrary {
public:
    TtfLibrary()
    {
        if (TTF_Init() != 0)
            throw std::runtime_error(std::string("Cannot start the font renderer: ") + TTF_GetError());
    }
    ~TtfLibrary() { TTF_Quit(); }
    TtfLibrary(const TtfLibrary&) = delete;
    TtfLibrary& operator=(const TtfLibrary&) = delete;
};

struct FontCloser {
    void operator()(TTF_Font* font) const { TTF_CloseFont(font); }
};

struct SurfaceFreer {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFreer>;

class TtfTextRenderer final : public TextRenderer {
public:
    Bitmap renderLine(const Font& font, std::string_view text) override;
    int textWidth(const Font& font, std::string_view text) override;
    int lineHeight(const Font& font) override { return TTF_FontHeight(open(font)); }
    int ascent(const Font& font) override { return TTF_FontAscent(open(font)); }

    // The faces asked for so far stay known; see FontLocator::release().
    void releaseFontConfiguration() { locator_.release(); }

private:
    TTF_Font* open(const Font& font);
    static int width(TTF_Font* font, const std::string& utf8);

    TtfLibrary library_; // declared first, so it outlives the fonts
    FontLocator locator_;
    using Key = std::tuple<std::string, int, int, bool>; // file, face index, pixel height, bold
    std::map<Key, std::unique_ptr<TTF_Font, FontCloser>> fonts_;
};

TTF_Font* TtfTextRenderer::open(const Font& font)
{
    const FontFace& face = locator_.find(font.family, font.bold);
    // At 72 dots per inch a point is a pixel, so the point size is the em height in pixels,
    // which is what a Windows font of height -pixelHeight asks for.
    const int pixels = std::clamp(font.pixelHeight, 1, 4096);
    const Key key { face.file, face.index, pixels, font.bold };
    if (const auto it = fonts_.find(key); it != fonts_.end())
        return it->second.get();

    TTF_Font* opened = TTF_OpenFontIndex(face.file.c_str(), pixels, face.index);
    if (!opened)
        throw std::runtime_error("Cannot open the font \"" + face.file + "\": " + TTF_GetError());
    if (font.bold && !face.bold)
        TTF_SetFontStyle(opened, TTF_STYLE_BOLD);
    fonts_.emplace(key, opened);
    return opened;
}

int TtfTextRenderer::width(TTF_Font* font, const std::string& utf8)
{
    int w = 0;
    if (utf8.empty() || TTF_SizeUTF8(font, utf8.c_str(), &w, nullptr) != 0)
        return 0;
    return std::max(w, 0);
}

int TtfTextRenderer::textWidth(const Font& font, std::string_view text)
{
    return width(open(font), displayText(text));
}

Bitmap TtfTextRenderer::renderLine(const Font& font, std::string_view text)
{
    TTF_Font* ttf = open(font);
    const std::string utf8 = displayText(text);
    Surface rendered(utf8.empty() ? nullptr : TTF_RenderUTF8_Blended(ttf, utf8.c_str(), SDL_Color { 255, 255, 255, 255 }));
    if (rendered && rendered->format->format != SDL_PIXELFORMAT_ARGB8888)
        rendered.reset(SDL_ConvertSurfaceFormat(rendered.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    const int height = TTF_FontHeight(ttf);
    // The rendered line is as wide as the text's advance and a line high; measuring it apart
    // would shape the text twice (the countdown's, two hundred pixels high, once a second).
    if (!rendered || rendered->w <= 0 || rendered->h != height)
        return Bitmap(width(ttf, utf8), height, 0x00FFFFFFu); // nothing drawable: the blank line keeps the layout

    Bitmap mask = Bitmap::unfilled(rendered->w, height);
    if (SDL_MUSTLOCK(rendered.get()))
        SDL_LockSurface(rendered.get());
    for (int y = 0; y < mask.height; ++y) {
        const auto* src = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(rendered->pixels) + ptrdiff_t(y) * rendered->pitch);
        uint32_t* dst = &mask.at(0, y);
        for (int x = 0; x < mask.width; ++x)
            dst[x] = (src[x] & 0xFF000000u) | 0x00FFFFFFu;
    }
    if (SDL_MUSTLOCK(rendered.get()))
        SDL_UnlockSurface(rendered.get());
    return mask;
}

} // namespace

namespace {

std::future<std::unique_ptr<TextRenderer>>& fontsLoading()
{
    static std::future<std::unique_ptr<TextRenderer>> loading;
    return loading;
}

} // namespace

void startLoadingFonts(std::vector<Font> fonts)
{
    if (fontsLoading().valid())
        return;
    fonts.push_back(Font { .family = kDialogFontFamily });
    fontsLoading() = std::async(std::launch::async, [fonts = std::move(fonts)] {
        auto renderer = std::make_unique<TtfTextRenderer>();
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

std::unique_ptr<TextRenderer> makeTextRenderer()
{
    if (fontsLoading().valid())
        return fontsLoading().get();
    return std::make_unique<TtfTextRenderer>();
}

} // namespace toolkit
