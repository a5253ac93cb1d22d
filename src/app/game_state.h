// SPDX-License-Identifier: GPL-3.0-or-later
// The game's state: every variable of the game with its value at program start.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"

struct GameState {
    // The catch sound file, read whole at start-up; null when that failed. Never released
    // while the program runs: the sound service may read it at any moment after a catch.
    std::unique_ptr<std::vector<uint8_t>> CatchSoundData;
    int HensLeft = 8;             // live hens left in the current level
    int Level = 1;                // 1 to 14, 15 is the end state
    int SpeedBonus = 0;           // extra pixels per motion step
    int Lives = 3;
    bool BallMode = false;        // a caught hen turns into a ball instead of vanishing
    bool LettersOn = true;        // letter labels wanted, and letters typeable
    bool LettersTransparent = false;
    int ReviveEdges = 0;          // edges (left, right, top, bottom) that turn a ball back into a hen
    bool LevelChangeBusy = false;
    bool BounceMode = false;      // hens bounce off the side edges instead of wrapping
    int BorderStrips = 0;         // strips of window colour uncovered around the background: left, right, top, bottom
    // The game owns the desktop: its window comes back when another program takes the focus, and
    // no close request from the desktop ends it.
    bool KeepInFront = true;
    int StartKeyCount = 0;        // presses of Esc, Return and Space since program start
    int TouchCount = 0;           // the touch gate: calls of the touch handler since it was last opened
    std::string AppDir;           // the program's folder, lower case
    bool LetterSoundOn = false;   // letter sounds on; catch and explosion sounds off
    bool UpperCaseLetters = true;
    platform::Point CursorPoint;  // scratch: the pointer position read by the touch handler
};
