#pragma once
// Writes 8-bit uncompressed Windows bitmaps carrying the whole palette.

#include "Canvas.h"
#include "Palette.h"

#include <cstdint>
#include <string>
#include <vector>

// The complete file: headers, 256-entry colour table, bottom-up rows padded to 4 bytes.
std::vector<std::uint8_t> EncodeBitmap(const TCanvas& canvas, const TPalette& palette);

// Raises std::runtime_error naming path when the file cannot be written.
void WriteBitmap(const std::string& path, const TCanvas& canvas, const TPalette& palette);
