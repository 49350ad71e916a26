/*
 * Looks up a pixel's dither threshold in a table that repeats every 8 pixels both ways.
 */
#include "Dither.h"

#include <array>

double BayerThreshold(int x, int y) {
    static constexpr std::array<int, 64> Matrix = {
        0,  32, 8,  40, 2,  34, 10, 42, 48, 16, 56, 24, 50, 18, 58, 26, 12, 44, 4,  36, 14, 46,
        6,  38, 60, 28, 52, 20, 62, 30, 54, 22, 3,  35, 11, 43, 1,  33, 9,  41, 51, 19, 59, 27,
        49, 17, 57, 25, 15, 47, 7,  39, 13, 45, 5,  37, 63, 31, 55, 23, 61, 29, 53, 21};
    const int column = x & 7;
    const int row = y & 7;
    // Adding 0.5 keeps results between 0.5/64 and 63.5/64, never 0 or 1.
    return (Matrix[static_cast<std::size_t>(row * 8 + column)] + 0.5) / 64.0;
}
