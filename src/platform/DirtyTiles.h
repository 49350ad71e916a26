#pragma once
// Where a picture was written, as tiles of 8 x 8 pixels: the display shows only those again.
// Marking a rectangle costs a few bit operations, whatever was drawn before, and the tiles
// only ever cover more than was written, never less.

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
    void Add(const TDirtyTiles& other);
    // Marks the tiles where two pictures of this size, one byte a pixel, differ.
    void AddDifferences(const std::uint8_t* picture, const std::uint8_t* other);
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
