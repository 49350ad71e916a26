#pragma once
// The small sprites: the fly, the falling dropping and the mark it leaves on the ground.

#include "Canvas.h"
#include "Palette.h"

constexpr int FlyWidth = 16;
constexpr int FlyHeight = 12;

// wingsUp picks the first wing frame.
TCanvas DrawFly(const TPalette& palette, bool wingsUp);
TCanvas DrawDropping(const TPalette& palette);
TCanvas DrawDroppingMark(const TPalette& palette);
