// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/desktop_scale.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace platform {

namespace {

std::optional<double> positiveNumber(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) || value <= 0)
        return std::nullopt;
    return value;
}

} // namespace

std::optional<double> xftDpiFrom(std::string_view resources)
{
    constexpr std::string_view name = "Xft.dpi:";
    std::optional<double> found;
    while (!resources.empty()) {
        const size_t end = resources.find('\n');
        std::string_view line = resources.substr(0, end);
        resources = end == std::string_view::npos ? std::string_view() : resources.substr(end + 1);
        if (line.starts_with(name))
            found = positiveNumber(line.substr(name.size()));  // the last one wins, as in xrdb
    }
    return found;
}

double desktopScaleFrom(const char* gdkScale, std::optional<double> xftDpi)
{
    if (gdkScale && *gdkScale)
        if (const auto scale = positiveNumber(gdkScale))
            return *scale;
    if (xftDpi) {
        const double quarters = std::round(*xftDpi / 96.0 * 4.0);
        if (quarters > 0)
            return quarters / 4.0;
    }
    return 1.0;
}

} // namespace platform
