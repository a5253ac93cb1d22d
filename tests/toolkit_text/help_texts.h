// SPDX-License-Identifier: GPL-3.0-or-later
// The texts of the game's boxes, as the tests show them: the game's own help, about and game-over
// texts (app/box_texts.h), in English, the help's lines of keys, and an error as the game words one.
#pragma once

#include <string>
#include <vector>

#include "app/box_texts.h"

namespace toolkit_text_test {

struct HelpLine {
    std::string key; // the key column, padded to one width
    std::string description;
};

// The help text's lines of keys, each split at its tab.
inline std::vector<HelpLine> helpLines()
{
    std::vector<HelpLine> lines;
    const std::string text = ::helpText();
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find("\r\n", start);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(start, end - start);
        if (const size_t tab = line.find('\t'); tab != std::string::npos)
            lines.push_back({line.substr(0, tab), line.substr(tab + 1)});
        start = end + 2;
    }
    return lines;
}

inline const std::string errorCaption = "Hennix";
inline const std::string errorText = "Cannot load picture \"#_background1.bmp\": the file is damaged.";

} // namespace toolkit_text_test
