// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/translation.h"

#include <libintl.h>

// Looks texts up in the gettext catalogue, falling back to the text as written, and fills values
// into patterns.
const char* translated(const char* text)
{
    return dgettext(kTranslationDomain, text);
}

const char* translatedInContext(const char* context, const char* text)
{
    // The catalogue keys such a text as context, EOT, text.
    const std::string key = std::string(context) + '\004' + text;
    const char* found = dgettext(kTranslationDomain, key.c_str());
    // Without a translation dgettext returns the very pointer it was given, here into the local
    // key, which also holds the context.
    return found == key.c_str() ? text : found;
}

std::string formatText(std::string_view pattern, std::initializer_list<std::string_view> values)
{
    std::string text;
    size_t next = 0;
    for (size_t i = 0; i < pattern.size(); ++i) {
        // A % at the very end is copied, so pattern[i + 1] below stays in range.
        if (pattern[i] != '%' || i + 1 == pattern.size()) {
            text += pattern[i];
            continue;
        }
        if (pattern[i + 1] == '%') {
            text += '%';
            ++i;
            continue;
        }
        if (pattern[i + 1] == 's') {
            if (next < values.size())
                text += values.begin()[next];
            ++next;
            ++i;
            continue;
        }
        // %N$s
        size_t k = i + 1;
        size_t number = 0;
        // Stops after three digits at the latest unless zeros lead, so the number cannot overflow.
        while (k < pattern.size() && pattern[k] >= '0' && pattern[k] <= '9' && number < 100)
            number = number * 10 + size_t(pattern[k++] - '0');
        if (number >= 1 && k + 1 < pattern.size() && pattern[k] == '$' && pattern[k + 1] == 's') {
            if (number <= values.size())
                text += values.begin()[number - 1];
            // On the 's'; the loop steps past it: "%2$s" at 0 gives k = 2, i = 3.
            i = k + 1;
            continue;
        }
        // Only the % is copied here; later rounds copy the rest, so "%d" stays "%d".
        text += '%';
    }
    return text;
}
