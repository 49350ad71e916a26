#pragma once
// Where a picture changed, as tiles of 8 x 8 pixels: the software path sends only those to
// the window. The tiles only ever cover more than changed, never less.

#include "platform/Rect.h"

#include <cstdint>
#include <vector>

class TDirtyTiles {
public:
    static constexpr std::int32_t TileSize = 8;

    TDirtyTiles() = default;
    // For a picture of width x height pixels.
    TDirtyTiles(std::int32_t width, std::int32_t height);

    // rect is clipped to the picture; an empty one marks nothing.
    void Add(const TRect& rect);
    void AddAll();
    // Marks the tiles where shown, the picture as the screen has it, differs from picture
    // (both of this size, one byte a pixel), and brings shown up to date with them.
    void TakeDifferences(const std::uint8_t* picture, std::uint8_t* shown);
    void Clear();
    bool Empty() const { return !Any; }
    bool All() const;

    // The marked tiles as rectangles in pixels, clipped to the picture: each row of tiles
    // in runs, and runs that repeat in the rows below joined with them.
    std::vector<TRect> Rects() const;

private:
    bool Tile(std::int32_t column, std::int32_t row) const;

    std::int32_t Width = 0;
    std::int32_t Height = 0;
    std::int32_t Columns = 0;
    std::int32_t Rows = 0;
    bool Any = false;
    std::vector<std::uint8_t> Tiles;
};
