// SPDX-License-Identifier: GPL-3.0-or-later
// ALSA's library prints its own errors on standard error ("ALSA lib ... Unknown PCM default"), several
// for every device SDL fails to open. The sound service says once itself that there is no sound.
#pragma once

namespace platform {

// Routes ALSA's messages nowhere for as long as the object lives: the library is loaded here, so SDL
// shares the same copy and its handler. Nothing happens where ALSA's library is not installed.
class QuietAlsa {
public:
    QuietAlsa();
    ~QuietAlsa();
    QuietAlsa(const QuietAlsa&) = delete;
    QuietAlsa& operator=(const QuietAlsa&) = delete;

private:
    void* library_ = nullptr;
};

} // namespace platform
