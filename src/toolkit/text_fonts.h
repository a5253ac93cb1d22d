// SPDX-License-Identifier: GPL-3.0-or-later
// Finding the installed font file for a family name, through fontconfig.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>

struct _FcConfig;

namespace toolkit {

struct FontFace {
    std::string file;
    int index = 0; // the face's number inside the file
    std::string family; // the family name the face gives itself
    bool bold = false; // the face is drawn bold by its designer, not emboldened by us
};

class FontLocator {
public:
    // Loads the desktop's font configuration; throws std::runtime_error when it cannot.
    FontLocator();
    ~FontLocator();
    FontLocator(const FontLocator&) = delete;
    FontLocator& operator=(const FontLocator&) = delete;

    // The face that shows `family`. "Arial" is a metric-compatible face, "MS Sans Serif" (the
    // classic dialog font) the closest sans face; other names go to fontconfig's best match.
    // Throws std::runtime_error when no scalable font is installed at all.
    const FontFace& find(const std::string& family, bool bold);

    // Lets go of the font configuration, large in memory. The faces found so far stay
    // known; the next family not yet found reads the configuration again.
    void release();

private:
    std::optional<FontFace> match(const std::string& family, bool bold, bool exact);
    _FcConfig* configuration();

    _FcConfig* config_ = nullptr;
    std::map<std::pair<std::string, bool>, FontFace> found_;
};

} // namespace toolkit
