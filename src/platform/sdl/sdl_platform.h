// SPDX-License-Identifier: GPL-3.0-or-later
// The real desktop backend: SDL2 for the window, input, pointer and sound.
#pragma once

#include "platform/display_choice.h"
#include "platform/instance_guard.h"
#include "platform/platform.h"

#include <memory>

namespace platform {

// Sets what SDL reads from the environment at start-up, before any other thread runs (setenv
// is not safe beside a reader): no compose table for the input method, which the game never
// uses, and no D-Bus session started for SDL alone where the desktop has none.
void prepareSdlEnvironment();

// The path of the running program's file, or "" when it cannot be read.
std::string runningProgramPath();

// Opens the display. Throws std::runtime_error with a one-line reason when there is none. With a
// guard, a later start on the desktop brings the game's window to the front.
std::unique_ptr<Platform> makeSdlPlatform(const DisplayChoice& choice = {}, InstanceGuard* guard = nullptr);

} // namespace platform
