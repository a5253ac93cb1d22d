// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocol_log.h"

namespace e2e {

size_t lastLogged(const std::string& log, const std::string& object, const std::string& message)
{
    // Without std::regex, which GCC 12 warns about as uninitialized in the sanitizer build.
    const std::string head = object + "@";
    const std::string tail = "." + message + "(";
    size_t last = std::string::npos;
    for (size_t at = log.find(head); at != std::string::npos; at = log.find(head, at + 1)) {
        size_t digits = at + head.size();
        while (digits < log.size() && log[digits] >= '0' && log[digits] <= '9') {
            ++digits;
        }
        if (digits > at + head.size() && log.compare(digits, tail.size(), tail) == 0) {
            last = at;
        }
    }
    return last;
}

} // namespace e2e
