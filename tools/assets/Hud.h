#pragma once
// The counters' digit strip and the labels: gold letters with a dark outline and a drop
// shadow, readable over the sky.

#include "Canvas.h"
#include "Palette.h"

#include <string_view>

constexpr int DigitCellWidth = 16;
constexpr int DigitCellHeight = 22;
constexpr int DigitCount = 11; // 0..9, then the minus sign

TCanvas DrawDigitStrip(const TPalette& palette);
// A one-line label in the small letters, e.g. "TIME".
TCanvas DrawLabel(const TPalette& palette, std::string_view text);
// Shown right of the level number on the level's intro screen: "OF 10 LEVELS" and the keys.
TCanvas DrawLevelLabel(const TPalette& palette);
