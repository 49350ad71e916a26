#pragma once
// An 8-bit picture of palette indices, rows from the top down.

#include <cstdint>
#include <vector>

class TCanvas {
public:
    TCanvas(int width, int height, std::uint8_t fill = 0);

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < FWidth && y < FHeight; }
    // Index 0 outside the picture, so edges read as transparent.
    std::uint8_t At(int x, int y) const;
    // Writes outside the picture are dropped: shapes may hang over the edge.
    void Set(int x, int y, std::uint8_t index);
    void FillRect(int x, int y, int width, int height, std::uint8_t index);
    void Line(int x0, int y0, int x1, int y1, std::uint8_t index);
    // Copies source onto this picture with its top-left corner at (x, y), skipping index 0.
    void Blit(const TCanvas& source, int x, int y);
    const std::vector<std::uint8_t>& Pixels() const { return FPixels; }

private:
    int FWidth;
    int FHeight;
    std::vector<std::uint8_t> FPixels;
};
