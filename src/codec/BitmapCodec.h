#pragma once
// The picture codec both drivers use: a Windows bitmap file's bytes to the picture they
// hold. The file names and the folder are the caller's; errors here carry only the reason.

#include "platform/BitmapFile.h"

#include <cstdint>
#include <span>

// Raises EInvalidGraphic with the reason when bytes are not a bitmap we can read, are cut
// short or claim a picture larger than MaxBitmapSide a side or MaxBitmapPixels in all.
TBitmapData DecodeBitmapBytes(std::span<const std::uint8_t> bytes);
