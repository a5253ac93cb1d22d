// SPDX-License-Identifier: GPL-3.0-or-later
// Small routines the handlers share: waiting while messages are processed, and the two boxes.
#pragma once

#include <cstdint>
#include <string>

// Waits ms milliseconds by the tick count while window messages keep being processed.
// Delay(0) returns at once. A wrap-around of the tick count does not change the wait.
void Delay(uint32_t ms);
// The information box (help, about) and the warning box (game over); caption first.
void ShowInfo(const std::string& caption, const std::string& text);
// With a closing word, the box closes only when that word is typed.
void ShowWarning(const std::string& caption, const std::string& text, const std::string& closingWord = {});
