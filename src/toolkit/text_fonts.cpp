// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/text_fonts.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <vector>

#include "base/ascii.h"
#include "base/translation.h"

namespace toolkit {

namespace {

// Families tried in order before fontconfig's own choice. The names the game asks for are
// Windows fonts; these are their free look-alikes, metric-compatible where one exists.
std::vector<std::string> preferredFamilies(const std::string& family)
{
    const std::string name = ascii::lowerCased(family);
    if (name == "arial" || name == "helvetica")
        return { "Liberation Sans", "Arimo" };
    if (name == "ms sans serif" || name == "microsoft sans serif" || name == "ms shell dlg" || name == "ms shell dlg 2")
        return { "Liberation Sans", "DejaVu Sans" };
    if (name == "times new roman")
        return { "Liberation Serif", "Tinos" };
    if (name == "courier new")
        return { "Liberation Mono", "Cousine" };
    return { family };
}

struct PatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

bool hasFamily(FcPattern* pattern, const std::string& family)
{
    const std::string wanted = ascii::lowerCased(family);
    FcChar8* name = nullptr;
    for (int i = 0; FcPatternGetString(pattern, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
        if (ascii::lowerCased(reinterpret_cast<const char*>(name)) == wanted)
            return true;
    }
    return false;
}

} // namespace

FontLocator::FontLocator() { configuration(); }

FontLocator::~FontLocator() { release(); }

FcConfig* FontLocator::configuration()
{
    if (!config_ && !(config_ = FcInitLoadConfigAndFonts()))
        throw std::runtime_error(_("Cannot read the font configuration (fontconfig)"));
    return config_;
}

void FontLocator::release()
{
    if (config_)
        FcConfigDestroy(config_);
    config_ = nullptr;
}

std::optional<FontFace> FontLocator::match(const std::string& family, bool bold, bool exact)
{
    Pattern pattern(FcPatternCreate());
    if (!pattern)
        return std::nullopt;
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern.get(), FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddInteger(pattern.get(), FC_WIDTH, FC_WIDTH_NORMAL);
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    FcConfig* config = configuration();
    FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());

    FcResult result = FcResultNoMatch;
    Pattern found(FcFontMatch(config, pattern.get(), &result));
    if (!found || result != FcResultMatch)
        return std::nullopt;
    if (exact && !hasFamily(found.get(), family))
        return std::nullopt;
    FcBool scalable = FcFalse;
    if (FcPatternGetBool(found.get(), FC_SCALABLE, 0, &scalable) == FcResultMatch && !scalable)
        return std::nullopt;

    FontFace face;
    FcChar8* text = nullptr;
    if (FcPatternGetString(found.get(), FC_FILE, 0, &text) != FcResultMatch)
        return std::nullopt;
    face.file = reinterpret_cast<const char*>(text);
    if (FcPatternGetString(found.get(), FC_FAMILY, 0, &text) == FcResultMatch)
        face.family = reinterpret_cast<const char*>(text);
    FcPatternGetInteger(found.get(), FC_INDEX, 0, &face.index);
    int weight = FC_WEIGHT_REGULAR;
    FcPatternGetInteger(found.get(), FC_WEIGHT, 0, &weight);
    face.bold = weight >= FC_WEIGHT_DEMIBOLD;
    return face;
}

const FontFace& FontLocator::find(const std::string& family, bool bold)
{
    const auto key = std::make_pair(ascii::lowerCased(family), bold);
    if (const auto it = found_.find(key); it != found_.end())
        return it->second;

    std::optional<FontFace> face;
    for (const std::string& candidate : preferredFamilies(family)) {
        if ((face = match(candidate, bold, true)))
            break;
    }
    if (!face)
        face = match(family, bold, false);
    if (!face)
        face = match("sans-serif", bold, false);
    if (!face)
        // TRANSLATORS: %s is the name of a font family, such as "DejaVu Sans".
        throw std::runtime_error(formatText(_("No font found for \"%s\": no scalable font is installed"), { family }));
    return found_.emplace(key, std::move(*face)).first->second;
}

} // namespace toolkit
