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

// The largest picture a bitmap file may claim: far beyond any of the game's (the background
// is 640 x 480), and small enough that a forged header cannot make us allocate much.
constexpr std::int32_t MaxBitmapSide = 4096;
constexpr std::int64_t MaxBitmapPixels = 4 * 1024 * 1024;
// Room for the largest picture at 32 bits a pixel, with its headers.
constexpr std::uint64_t MaxBitmapFileBytes = MaxBitmapPixels * 4 + 64 * 1024;

// Reads the game's file gameName ("Images\Ozadje.bmp"), relative to the current directory.
// Raises EFOpenError when the file cannot be opened or is not a regular file, and
// EInvalidGraphic when it is not a bitmap, is truncated or claims a picture larger than
// MaxBitmapSide a side or MaxBitmapPixels in all; both name the file and its folder.
TBitmapData ReadBitmapFile(std::string_view gameName);

// The same for a file already in memory; gameName only names it in errors.
TBitmapData DecodeBitmap(std::span<const std::uint8_t> bytes, std::string_view gameName);
