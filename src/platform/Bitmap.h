#pragma once
// The picture object the game's drawing code loads its bitmaps into.

#include "platform/BitmapFile.h"
#include "platform/Palette.h"

#include <cstdint>
#include <span>
#include <string_view>

class TBitmap {
public:
    // Raises as ReadBitmapFile; on error the old picture stays.
    void LoadFromFile(std::string_view gameName);
    // The same for a file already in memory; gameName only names it in errors.
    void LoadFromMemory(std::span<const std::uint8_t> bytes, std::string_view gameName);

    std::int32_t Width() const { return Data.Width; }
    std::int32_t Height() const { return Data.Height; }
    const TPaletteEntries& Palette() const { return Data.Palette; }

    // Copies the w x h pixels at (srcX, srcY) to (dstX, dstY) of the 8-bit buffer dst (pitch
    // bytes a row, dstWidth x dstHeight), clipped to both the picture and the buffer. Pixels
    // become indices of displayPalette: unchanged when the picture is indexed and its colours
    // are displayPalette's, otherwise the nearest colour's index. Without displayPalette
    // indexed pixels are copied unchanged and true-colour ones map against our own palette.
    // Nothing is drawn when dst is null or pitch is less than dstWidth.
    void CopyTo(std::uint8_t* dst, std::int32_t pitch, std::int32_t dstWidth,
                std::int32_t dstHeight, std::int32_t dstX, std::int32_t dstY, std::int32_t srcX,
                std::int32_t srcY, std::int32_t w, std::int32_t h,
                const TPaletteEntries* displayPalette) const;

private:
    TBitmapData Data;
};
