#pragma once
// The 640x480 background: a summer meadow under a soft sky, hills and trees far off, a
// wooden fence and a dirt path along the bottom where the bird lands and the marks lie.

#include "Canvas.h"
#include "Palette.h"

constexpr int ScreenWidth = 640;
constexpr int ScreenHeight = 480;

TCanvas DrawBackground(const TPalette& palette);

// The sky's colour at (x, y), shared with the icon so both show the same weather.
std::uint8_t SkyAt(const TPalette& palette, int x, int y);
