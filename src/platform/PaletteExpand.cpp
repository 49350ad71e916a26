/*
 * Turns rows of palette indices into screen pixels by table lookup, either one to one or as square
 * blocks. The public functions only pick the pixel type; the templates do the work for 16 and 32
 * bits alike. Nothing is clipped here, so the caller must pass a rectangle inside the source and a
 * destination large enough for the result.
 */
#include "platform/PaletteExpand.h"

#include <cstddef>
#include <cstring>

TPaletteLut BuildPaletteLut(const TPaletteEntries& entries) {
    TPaletteLut lut{};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const TPaletteEntry& e = entries[i];
        // Red 1, green 2 and blue 3 become 0xFF010203; Flags is not used.
        lut[i] = 0xFF000000u | (std::uint32_t{e.Red} << 16) | (std::uint32_t{e.Green} << 8) |
                 std::uint32_t{e.Blue};
    }
    return lut;
}

namespace {

// The same for a screen of 16- or 32-bit pixels: lut holds each index's pixel in the
// screen's own format.
template <class TPixel>
void ExpandRows(const std::uint8_t* src, std::int32_t srcPitch, TPixel* dst,
                std::int32_t dstPitchPixels, std::int32_t w, std::int32_t h,
                const std::uint32_t* lut) {
    // A negative size must stop here, since the cast to size_t below would make it huge.
    if (w <= 0 || h <= 0) {
        return;
    }
    const auto width = static_cast<std::size_t>(w);
    for (std::int32_t row = 0; row < h; ++row) {
        // Widened before multiplying, so that the offset is worked out in pointer width and not in
        // 32 bits.
        const std::uint8_t* from = src + static_cast<std::ptrdiff_t>(row) * srcPitch;
        TPixel* to = dst + static_cast<std::ptrdiff_t>(row) * dstPitchPixels;
        // Four at a time: the compiler keeps the loads and stores independent.
        std::size_t x = 0;
        for (; x + 4 <= width; x += 4) {
            const auto a = static_cast<TPixel>(lut[from[x]]);
            const auto b = static_cast<TPixel>(lut[from[x + 1]]);
            const auto c = static_cast<TPixel>(lut[from[x + 2]]);
            const auto d = static_cast<TPixel>(lut[from[x + 3]]);
            to[x] = a;
            to[x + 1] = b;
            to[x + 2] = c;
            to[x + 3] = d;
        }
        // The remaining 0 to 3 pixels: a width of 10 takes two rounds of four and leaves x at 8
        // and 9.
        for (; x < width; ++x) {
            to[x] = static_cast<TPixel>(lut[from[x]]);
        }
    }
}

// Writes the first line of each block row pixel by pixel, then duplicates it. The output takes
// (right - left) * factor pixels by (bottom - top) * factor lines.
template <class TPixel>
void ExpandScaledRows(const std::uint8_t* src, std::int32_t srcPitch, TPixel* dst,
                      std::int32_t dstPitchPixels, std::int32_t left, std::int32_t top,
                      std::int32_t right, std::int32_t bottom, std::int32_t factor,
                      const std::uint32_t* lut) {
    if (right <= left || bottom <= top || factor <= 0) {
        return;
    }
    // At factor 1 there are no blocks to build, so the plain row copy does the job.
    if (factor == 1) {
        ExpandRows(src + static_cast<std::ptrdiff_t>(top) * srcPitch + left, srcPitch, dst,
                   dstPitchPixels, right - left, bottom - top, lut);
        return;
    }
    const auto width = static_cast<std::size_t>(right - left);
    const auto k = static_cast<std::size_t>(factor);
    for (std::int32_t row = top; row < bottom; ++row) {
        const std::uint8_t* from = src + static_cast<std::ptrdiff_t>(row) * srcPitch + left;
        // Counted from top, so the rectangle's first row lands on dst itself; at factor 3 the next
        // one starts three lines lower.
        TPixel* to = dst + static_cast<std::ptrdiff_t>(row - top) * factor * dstPitchPixels;
        TPixel* out = to;
        for (std::size_t x = 0; x < width; ++x) {
            const auto colour = static_cast<TPixel>(lut[from[x]]);
            for (std::size_t i = 0; i < k; ++i) {
                *out++ = colour;
            }
        }
        // The row's other lines are copies of its first.
        for (std::int32_t line = 1; line < factor; ++line) {
            // Copies only the pixels written, leaving the rest of the pitch alone: 2 source pixels
            // at factor 3 are 12 bytes on a 16-bit screen. The pitch must be at least width * k
            // pixels, or the two lines would overlap, which memcpy does not allow.
            std::memcpy(to + static_cast<std::ptrdiff_t>(line) * dstPitchPixels, to,
                        width * k * sizeof(TPixel));
        }
    }
}

} // namespace

void ExpandIndexed(const std::uint8_t* src, std::int32_t srcPitch, std::uint32_t* dst,
                   std::int32_t dstPitchPixels, std::int32_t w, std::int32_t h,
                   const std::uint32_t* lut) {
    ExpandRows(src, srcPitch, dst, dstPitchPixels, w, h, lut);
}

void ExpandScaled(const std::uint8_t* src, std::int32_t srcPitch, std::uint32_t* dst,
                  std::int32_t dstPitchPixels, std::int32_t left, std::int32_t top,
                  std::int32_t right, std::int32_t bottom, std::int32_t factor,
                  const std::uint32_t* lut) {
    ExpandScaledRows(src, srcPitch, dst, dstPitchPixels, left, top, right, bottom, factor, lut);
}

// Each lut entry is cut to its low 16 bits, so the 0xAARRGGBB table of BuildPaletteLut does not
// suit this overload.
void ExpandScaled(const std::uint8_t* src, std::int32_t srcPitch, std::uint16_t* dst,
                  std::int32_t dstPitchPixels, std::int32_t left, std::int32_t top,
                  std::int32_t right, std::int32_t bottom, std::int32_t factor,
                  const std::uint32_t* lut) {
    ExpandScaledRows(src, srcPitch, dst, dstPitchPixels, left, top, right, bottom, factor, lut);
}
