// SPDX-License-Identifier: GPL-3.0-or-later
// Small text helpers of media/.
#pragma once

#include <string>

namespace media {

// True when `text` ends in `suffix`, ASCII letters compared without regard to case.
inline bool endsWithIgnoringCase(const std::string& text, const std::string& suffix)
{
    if (text.size() < suffix.size())
        return false;
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    for (size_t i = 0; i < suffix.size(); ++i)
        if (lower(text[text.size() - suffix.size() + i]) != lower(suffix[i]))
            return false;
    return true;
}

} // namespace media
