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

// The files' bytes, for writing and for tests.
std::vector<std::uint8_t> EncodeBmp(const TSurface& surface, const TPaletteEntries& palette);
std::vector<std::uint8_t> EncodePng(const TSurface& surface, const TPaletteEntries& palette);

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0);
std::uint32_t Adler32(const std::uint8_t* data, std::size_t size);
