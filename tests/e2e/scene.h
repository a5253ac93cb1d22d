// SPDX-License-Identifier: GPL-3.0-or-later
// Where the game draws what, and how each thing is recognised on a screenshot.
#pragma once

#include <optional>

#include "shot.h"

namespace e2e::scene {

constexpr Rgb btnFace{240, 240, 240};
constexpr Rgb infoBk{255, 255, 225};
constexpr Rgb navy{0, 0, 128};
constexpr Rgb maroon{128, 0, 0};
constexpr Rgb green{0, 128, 0};
constexpr Rgb yellow{255, 255, 0};
constexpr Rgb aqua{0, 255, 255};
constexpr Rgb moneyGreen{192, 220, 192};
constexpr Rgb boxTitle{0, 120, 215};
constexpr Rgb ballRed{226, 34, 34};

constexpr Box startButton{12, 8, 69, 26};
constexpr Box lifeIcon3{88, 10, 28, 28};
constexpr Box lifeIcon2{121, 10, 28, 28};
constexpr Box henCountBar{156, 8, 7, 33};
constexpr Box statusCorner{0, 0, 175, 50};

constexpr int bigHenWidth = 94, bigHenHeight = 59; // level 1
constexpr int henWidth = 59, henHeight = 37;       // levels 2 to 13

// Hen k (1 to 8) where the game places it on a screen of this size, before it ever moves.
Box hen(int k, int screenWidth, int screenHeight, int width, int height);
// The letter label under a hen.
Box label(const Box& hen);
// A point of bare background, well away from the status corner and from every hen and label.
Box barePoint(int screenWidth, int screenHeight);

bool startButtonShown(const Shot& shot);
bool lifeIconShown(const Shot& shot, Box icon);
bool statusCornerShown(const Shot& shot);
// A letter label: pale yellow with a navy letter.
bool labelShown(const Shot& shot, Box label);
// A hen drawn at `hen`: it changed that place clearly against the empty scene.
bool henShown(const Shot& shot, const Shot& emptyScene, Box hen);
bool henGone(const Shot& shot, const Shot& emptyScene, Box hen);
int ballPixels(const Shot& shot, Box area);
int dustPixels(const Shot& shot, Box area);
// Filled rows of the hens counter bar, 0 to about 31 for 0 to 8 hens.
int henCountFill(const Shot& shot);
bool countdownShown(const Shot& shot);
// The share of the screen in this window colour (with the background picture hidden).
double windowColourShare(const Shot& shot, Rgb colour);

// Natively on Wayland the game draws its pointer itself: the default media's animated pointer, a
// yellow chick shaped as an arrow with its beak's tip at the hot spot (x, y).
bool drawnPointerAt(const Shot& shot, int x, int y);
// The shot with the drawn pointer's square at (x, y) as in `under`: what a check of the scene
// looks at.
Shot withoutDrawnPointer(const Shot& shot, const Shot& under, int x, int y);

enum class BoxKind { help, gameOver };
// A message box of the game, told apart by its icon; its outline.
std::optional<Box> messageBox(const Shot& shot, BoxKind kind);
// The OK button of a message box with this outline.
Box okButton(const Box& box);

} // namespace e2e::scene
