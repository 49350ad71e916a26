#pragma once
// Reading Windows bitmap files into memory.

#include "platform/Palette.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

// A decoded bitmap file.
struct TBitmapData {
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    // The file's colour table; entries the file lacks are 0.
    TPaletteEntries Palette{};
    // True for files of 8 bits a pixel or fewer: Pixels holds one palette index a pixel.
    // Otherwise Pixels holds three bytes a pixel: red, green, blue.
    bool Indexed = false;
    // Rows from the top down, no padding between them.
    std::vector<std::uint8_t> Pixels;
};

// The largest width and height a bitmap file may claim.
constexpr std::int32_t MaxBitmapSide = 8192;

// Reads the game's file gameName ("Images\Ozadje.bmp"), relative to the current directory.
// Raises EFOpenError when the file cannot be opened and EInvalidGraphic when it is not a
// bitmap, is truncated or claims more than MaxBitmapSide in either direction; both name
// the file.
TBitmapData ReadBitmapFile(std::string_view gameName);

// The same for a file already in memory; gameName only names it in errors.
TBitmapData DecodeBitmap(std::span<const std::uint8_t> bytes, std::string_view gameName);
