#pragma once
// The 64x64 desktop icon: the bird against its sky.

#include "Canvas.h"
#include "Palette.h"

#include <filesystem>

TCanvas DrawIcon(const TPalette& palette);

// The icon at every size desktops and web pages ask for, as folder/NxN/brenol.png, scaled by
// whole pixels with no smoothing.
void WriteIcons(const std::filesystem::path& folder, const TCanvas& icon, const TPalette& palette);
