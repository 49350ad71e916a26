#pragma once
// The 64x64 desktop icon: the bird against its sky.

#include "Canvas.h"
#include "Palette.h"

TCanvas DrawIcon(const TPalette& palette);
