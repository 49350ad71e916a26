#pragma once
// The 64x64 desktop icon: the bird against its sky.

#include "Canvas.h"
#include "Palette.h"

#include <filesystem>

TCanvas DrawIcon(const TPalette& palette);

// The icon for launchers that cut their own shape from it (a web app's "maskable" icon):
// the same picture in the middle 80%, the sky and meadow going on to the edges, 80x80.
TCanvas DrawMaskableIcon(const TPalette& palette);

// The icon at every size desktops and web pages ask for, as folder/NxN/brenol.png, scaled by
// whole pixels with no smoothing; folder/brenol.ico, the favicon of 16, 32 and 48 pixels; and
// folder/brenol-maskable.png, the maskable icon at 480x480.
void WriteIcons(const std::filesystem::path& folder, const TCanvas& icon, const TCanvas& maskable,
                const TPalette& palette);
