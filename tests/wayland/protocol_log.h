// SPDX-License-Identifier: GPL-3.0-or-later
// A native client's Wayland protocol log (WAYLAND_DEBUG=client): what the tests can see of it.
#pragma once

#include <string>

namespace e2e {

// Where the last request or event "<object>@N.<message>(" stands in the log, such as
// zwp_locked_pointer_v1@N.locked(; npos when there is none.
size_t lastLogged(const std::string& log, const std::string& object, const std::string& message);
inline bool logged(const std::string& log, const std::string& object, const std::string& message)
{
    return lastLogged(log, object, message) != std::string::npos;
}

} // namespace e2e
