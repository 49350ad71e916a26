#include "platform/PaletteExpand.h"

#include <cstddef>

TPaletteLut BuildPaletteLut(const TPaletteEntries& entries) {
    TPaletteLut lut{};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const TPaletteEntry& e = entries[i];
        lut[i] = 0xFF000000u | (std::uint32_t{e.Red} << 16) | (std::uint32_t{e.Green} << 8) |
                 std::uint32_t{e.Blue};
    }
    return lut;
}

void ExpandIndexed(const std::uint8_t* src, std::int32_t srcPitch, std::uint32_t* dst,
                   std::int32_t dstPitchPixels, std::int32_t w, std::int32_t h,
                   const std::uint32_t* lut) {
    if (w <= 0 || h <= 0) {
        return;
    }
    const auto width = static_cast<std::size_t>(w);
    for (std::int32_t row = 0; row < h; ++row) {
        const std::uint8_t* from = src + static_cast<std::ptrdiff_t>(row) * srcPitch;
        std::uint32_t* to = dst + static_cast<std::ptrdiff_t>(row) * dstPitchPixels;
        // Four at a time: the compiler keeps the loads and stores independent.
        std::size_t x = 0;
        for (; x + 4 <= width; x += 4) {
            const std::uint32_t a = lut[from[x]];
            const std::uint32_t b = lut[from[x + 1]];
            const std::uint32_t c = lut[from[x + 2]];
            const std::uint32_t d = lut[from[x + 3]];
            to[x] = a;
            to[x + 1] = b;
            to[x + 2] = c;
            to[x + 3] = d;
        }
        for (; x < width; ++x) {
            to[x] = lut[from[x]];
        }
    }
}
