#pragma once
// Screenshots of the visible surface: an 8-bit BMP with the display palette, or an RGB
// PNG when the file name ends in ".png".

#include "platform/Palette.h"

#include <cstdint>
#include <string>
#include <vector>

class TSurface;

// Raises std::runtime_error naming the file when it cannot be written.
void WriteShot(const std::string& fileName, const TSurface& surface,
               const TPaletteEntries& palette);

// The BMP file's bytes.
std::vector<std::uint8_t> EncodeBmp(const TSurface& surface, const TPaletteEntries& palette);
