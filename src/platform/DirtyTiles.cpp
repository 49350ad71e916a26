#include "platform/DirtyTiles.h"

#include <algorithm>
#include <cstring>

TDirtyTiles::TDirtyTiles(std::int32_t width, std::int32_t height)
    : Width(std::max(width, 0)), Height(std::max(height, 0)),
      Columns((Width + TileSize - 1) / TileSize), Rows((Height + TileSize - 1) / TileSize),
      Tiles(static_cast<std::size_t>(Columns) * static_cast<std::size_t>(Rows), 0) {}

bool TDirtyTiles::Tile(std::int32_t column, std::int32_t row) const {
    return Tiles[static_cast<std::size_t>(row) * static_cast<std::size_t>(Columns) +
                 static_cast<std::size_t>(column)] != 0;
}

// Every drawing call of every frame comes here: kept to a clip and a few small fills.
void TDirtyTiles::Add(const TRect& rect) {
    const std::int32_t x0 = std::max(rect.Left, 0);
    const std::int32_t y0 = std::max(rect.Top, 0);
    const std::int32_t x1 = std::min(rect.Right, Width);
    const std::int32_t y1 = std::min(rect.Bottom, Height);
    if (x1 <= x0 || y1 <= y0) {
        return;
    }
    const std::int32_t left = x0 / TileSize;
    const std::int32_t right = (x1 - 1) / TileSize;
    // A sprite spans two or three tiles a row: a loop, not a call of memset.
    for (std::int32_t row = y0 / TileSize; row <= (y1 - 1) / TileSize; ++row) {
        std::uint8_t* tiles = Tiles.data() + static_cast<std::size_t>(row) * Columns;
        for (std::int32_t column = left; column <= right; ++column) {
            tiles[column] = 1;
        }
    }
    Any = true;
}

void TDirtyTiles::AddAll() {
    std::fill(Tiles.begin(), Tiles.end(), 1);
    Any = !Tiles.empty();
}

bool TDirtyTiles::All() const {
    return Any && std::all_of(Tiles.begin(), Tiles.end(), [](std::uint8_t t) { return t != 0; });
}

// Once a frame over the whole screen, where most rows of tiles are alike: those are passed
// over by one memcmp, and only the others compared, and copied, tile by tile.
void TDirtyTiles::TakeDifferences(const std::uint8_t* picture, std::uint8_t* shown) {
    const auto width = static_cast<std::size_t>(Width);
    for (std::int32_t row = 0; row < Rows; ++row) {
        const std::int32_t top = row * TileSize;
        const std::int32_t bottom = std::min(top + TileSize, Height);
        const std::size_t start = static_cast<std::size_t>(top) * width;
        if (std::memcmp(picture + start, shown + start,
                        static_cast<std::size_t>(bottom - top) * width) == 0) {
            continue;
        }
        std::uint8_t* tiles = Tiles.data() + static_cast<std::size_t>(row) * Columns;
        for (std::int32_t y = top; y < bottom; ++y) {
            const std::uint8_t* a = picture + static_cast<std::size_t>(y) * width;
            std::uint8_t* b = shown + static_cast<std::size_t>(y) * width;
            for (std::int32_t column = 0; column < Columns; ++column) {
                const std::size_t x = static_cast<std::size_t>(column) * TileSize;
                const std::size_t n = std::min<std::size_t>(TileSize, width - x);
                if (std::memcmp(a + x, b + x, n) != 0) {
                    std::memcpy(b + x, a + x, n);
                    tiles[column] = 1;
                    Any = true;
                }
            }
        }
    }
}

void TDirtyTiles::Clear() {
    if (Any) {
        std::fill(Tiles.begin(), Tiles.end(), 0);
        Any = false;
    }
}

std::vector<TRect> TDirtyTiles::Rects() const {
    std::vector<TRect> rects;
    if (Empty()) {
        return rects;
    }
    // The runs of the row above, by their tile columns, to be grown downwards.
    struct TRun {
        std::int32_t First, Last;
        std::size_t Rect;
    };
    std::vector<TRun> above, here;
    for (std::int32_t row = 0; row < Rows; ++row) {
        here.clear();
        std::size_t next = 0;
        for (std::int32_t column = 0; column < Columns;) {
            if (!Tile(column, row)) {
                ++column;
                continue;
            }
            const std::int32_t first = column;
            while (column < Columns && Tile(column, row)) {
                ++column;
            }
            const std::int32_t last = column - 1;
            const TRect pixels{first * TileSize, row * TileSize,
                               std::min((last + 1) * TileSize, Width),
                               std::min((row + 1) * TileSize, Height)};
            // Runs come in column order in both rows, so the match is found by walking.
            while (next < above.size() && above[next].First < first) {
                ++next;
            }
            if (next < above.size() && above[next].First == first && above[next].Last == last) {
                rects[above[next].Rect].Bottom = pixels.Bottom;
                here.push_back({first, last, above[next].Rect});
            } else {
                rects.push_back(pixels);
                here.push_back({first, last, rects.size() - 1});
            }
        }
        std::swap(above, here);
    }
    return rects;
}
