// SPDX-License-Identifier: GPL-3.0-or-later
// A scripted player for the game-play tests: finds where the pointer can touch a hen or the
// bare window, catches hens the way a child does with the mouse, and plays whole levels.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "support/game_driver.h"
#include "support/media_folder.h"

namespace play {

using platform::Point;

// A small valid wave file of silence, and a small 24-bit bitmap of one colour.
std::vector<uint8_t> silentWave(size_t samples);
std::vector<uint8_t> plainBitmap(int width, int height, uint32_t rgb);

// A point inside the element, on the screen, where a pointer move reaches it and nothing above it.
std::optional<Point> touchPoint(const TGameForm& form, const toolkit::Element& element);
// A point over the bare window or the background, with no element at all above it, disabled
// ones included: a move there opens the touch gate and nothing is entered.
std::optional<Point> barePoint(const TGameForm& form);

// Lets the program handle what is pending without letting time pass.
void settle(GameDriver& game);
// Ends the start-up phase and clicks Start.
void startRound(GameDriver& game);
// Crosses the bare window, then moves onto the hen. False when the hen cannot be reached now.
bool touchHen(GameDriver& game, const Picture& hen);
// The same with a finger: a tap on the hen. False when the hen cannot be reached now.
bool tapHen(GameDriver& game, const Picture& hen);
// A finger swiped through the points in turn, reporting a place every few pixels, lifted at the last.
void swipe(GameDriver& game, const std::vector<Point>& through);
// Catches the live hens of the current level until the last catch starts the level change;
// the game is then inside the countdown.
void catchUntilLevelChange(GameDriver& game);
// Lets the countdown run to its end.
void finishLevelChange(GameDriver& game);
// Both: the game is then in the next level.
void clearLevel(GameDriver& game);
// Plays level after level until the game is in the given level (15: the end state).
void playToLevel(GameDriver& game, int level);

} // namespace play
