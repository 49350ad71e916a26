/*
 * Keeps one palette index per pixel in a single row-by-row vector. The drawing methods go through
 * Set, which clips, so callers may pass coordinates outside the picture.
 */
#include "Canvas.h"

#include <cstdlib>
#include <stdexcept>

TCanvas::TCanvas(int width, int height, std::uint8_t fill) : FWidth(width), FHeight(height) {
    if (width <= 0 || height <= 0) {
        throw std::invalid_argument("a picture needs a positive size");
    }
    // Widening before the multiplication keeps a large size from overflowing int.
    FPixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill);
}

std::uint8_t TCanvas::At(int x, int y) const {
    if (!Contains(x, y)) {
        return 0;
    }
    return FPixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(FWidth) +
                   static_cast<std::size_t>(x)];
}

void TCanvas::Set(int x, int y, std::uint8_t index) {
    if (Contains(x, y)) {
        FPixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(FWidth) +
                static_cast<std::size_t>(x)] = index;
    }
}

void TCanvas::FillRect(int x, int y, int width, int height, std::uint8_t index) {
    for (int row = y; row < y + height; ++row) {
        for (int column = x; column < x + width; ++column) {
            Set(column, row, index);
        }
    }
}

// Bresenham's line, with both ends included and any direction allowed. From (0,0) to (3,1) it sets
// (0,0), (1,0), (2,1) and (3,1).
void TCanvas::Line(int x0, int y0, int x1, int y1, std::uint8_t index) {
    const int dx = std::abs(x1 - x0);
    const int dy = -std::abs(y1 - y0);
    const int stepX = x0 < x1 ? 1 : -1;
    const int stepY = y0 < y1 ? 1 : -1;
    int error = dx + dy;
    while (true) {
        Set(x0, y0, index);
        if (x0 == x1 && y0 == y1) {
            return;
        }
        // Taken once, before error changes, so that both tests below judge the same point and can
        // combine into a diagonal step.
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x0 += stepX;
        }
        if (twice <= dx) {
            error += dx;
            y0 += stepY;
        }
    }
}

void TCanvas::Blit(const TCanvas& source, int x, int y) {
    for (int row = 0; row < source.Height(); ++row) {
        for (int column = 0; column < source.Width(); ++column) {
            const std::uint8_t index = source.At(column, row);
            // Skipping index 0 lets what is already on this canvas show through the source's empty
            // pixels.
            if (index != 0) {
                Set(x + column, y + row, index);
            }
        }
    }
}
