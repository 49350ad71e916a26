#pragma once
// Turning 8-bit palette indices into the colours of a true-colour screen.

#include "platform/Palette.h"

#include <array>
#include <cstdint>

// One 0xAARRGGBB colour for each palette index, alpha opaque.
using TPaletteLut = std::array<std::uint32_t, 256>;

TPaletteLut BuildPaletteLut(const TPaletteEntries& entries);

// Writes lut[src pixel] for each of the w x h pixels; srcPitch is in bytes, dstPitchPixels
// in 32-bit pixels.
void ExpandIndexed(const std::uint8_t* src, std::int32_t srcPitch, std::uint32_t* dst,
                   std::int32_t dstPitchPixels, std::int32_t w, std::int32_t h,
                   const std::uint32_t* lut);

// The pixels of rect (x, y, right, bottom in src's pixels) written as lut[pixel], each as a
// factor x factor block, with rect's top left going to dst; dstPitchPixels is in 32-bit
// pixels. The copy at a whole factor keeps every picture pixel the same size on screen.
void ExpandScaled(const std::uint8_t* src, std::int32_t srcPitch, std::uint32_t* dst,
                  std::int32_t dstPitchPixels, std::int32_t left, std::int32_t top,
                  std::int32_t right, std::int32_t bottom, std::int32_t factor,
                  const std::uint32_t* lut);
// The same onto a screen of 16-bit pixels (15- and 16-bit screens); lut holds each index's
// pixel in the screen's own format.
void ExpandScaled(const std::uint8_t* src, std::int32_t srcPitch, std::uint16_t* dst,
                  std::int32_t dstPitchPixels, std::int32_t left, std::int32_t top,
                  std::int32_t right, std::int32_t bottom, std::int32_t factor,
                  const std::uint32_t* lut);
