#pragma once
// The Windows installer's own pictures, from the game's scenery, bird and flies: the
// welcome and finish pages' side picture and the other pages' header, at the sizes NSIS's
// Modern UI shows them 1:1.

#include "Canvas.h"
#include "Palette.h"

constexpr int InstallerSideWidth = 164;
constexpr int InstallerSideHeight = 314;
constexpr int InstallerHeaderWidth = 150;
constexpr int InstallerHeaderHeight = 57;

TCanvas DrawInstallerSide(const TPalette& palette);
TCanvas DrawInstallerHeader(const TPalette& palette);
