// SPDX-License-Identifier: GPL-3.0-or-later
// The named colours of the scene.
#pragma once

#include "toolkit/bitmap.h"

namespace toolkit::colors {

constexpr uint32_t Black = rgb(0, 0, 0);
constexpr uint32_t White = rgb(255, 255, 255);
constexpr uint32_t Red = rgb(255, 0, 0);
constexpr uint32_t Maroon = rgb(128, 0, 0);
constexpr uint32_t Green = rgb(0, 128, 0);
constexpr uint32_t Navy = rgb(0, 0, 128);
constexpr uint32_t Yellow = rgb(255, 255, 0);
constexpr uint32_t Aqua = rgb(0, 255, 255);
constexpr uint32_t Lime = rgb(0, 255, 0);
constexpr uint32_t MoneyGreen = rgb(192, 220, 192);
constexpr uint32_t SkyBlue = rgb(166, 202, 240);

// System colours, as a current Windows desktop shows them.
constexpr uint32_t BtnFace = rgb(240, 240, 240);
constexpr uint32_t BtnShadow = rgb(160, 160, 160);
constexpr uint32_t BtnHighlight = rgb(255, 255, 255);
constexpr uint32_t InfoBk = rgb(255, 255, 225);
constexpr uint32_t InfoText = rgb(0, 0, 0);
constexpr uint32_t Highlight = rgb(0, 120, 215);
constexpr uint32_t WindowText = rgb(0, 0, 0);

} // namespace toolkit::colors
