/*
 * Provides a seeded random sequence and a noise field that depends only on position and seed. TRng
 * changes its state with every draw, so the order of draws matters; the noise functions keep no
 * state.
 */
#include "Noise.h"

#include <cmath>

std::uint64_t TRng::Next() {
    // splitmix64
    FState += 0x9E3779B97F4A7C15ULL;
    std::uint64_t z = FState;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

double TRng::Unit() {
    // The shift leaves 53 bits, as many as a double holds exactly, and the factor is 2 to the
    // power -53, so the result stays below 1.
    return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0);
}

int TRng::Between(int low, int high) {
    // Needs low <= high. Between(3, 7) has a span of 5 and adds 0 to 4 to 3.
    const auto span = static_cast<std::uint64_t>(high - low + 1);
    return low + static_cast<int>(Next() % span);
}

namespace {

double LatticeValue(std::int64_t x, std::int64_t y, std::uint32_t seed) {
    std::uint64_t h = static_cast<std::uint64_t>(x) * 0x9E3779B97F4A7C15ULL;
    h ^= static_cast<std::uint64_t>(y) * 0xC2B2AE3D27D4EB4FULL;
    h ^= static_cast<std::uint64_t>(seed) * 0x165667B19E3779F9ULL;
    h = (h ^ (h >> 29)) * 0xBF58476D1CE4E5B9ULL;
    h ^= h >> 32;
    return static_cast<double>(h & 0xFFFFFF) / static_cast<double>(0xFFFFFF);
}

// The slope is zero at 0 and 1, so neighbouring cells meet without a crease.
double Smooth(double t) {
    return t * t * (3.0 - 2.0 * t);
}

} // namespace

double ValueNoise(double x, double y, std::uint32_t seed) {
    // Floor, not truncation, keeps cells even below zero: -0.25 lies in cell -1 at 0.75.
    const double fx = std::floor(x);
    const double fy = std::floor(y);
    const auto ix = static_cast<std::int64_t>(fx);
    const auto iy = static_cast<std::int64_t>(fy);
    const double tx = Smooth(x - fx);
    const double ty = Smooth(y - fy);
    const double a = LatticeValue(ix, iy, seed);
    const double b = LatticeValue(ix + 1, iy, seed);
    const double c = LatticeValue(ix, iy + 1, seed);
    const double d = LatticeValue(ix + 1, iy + 1, seed);
    const double top = a + (b - a) * tx;
    const double bottom = c + (d - c) * tx;
    return top + (bottom - top) * ty;
}

double FractalNoise(double x, double y, std::uint32_t seed, int octaves) {
    double sum = 0.0;
    double weight = 1.0;
    double total = 0.0;
    double scale = 1.0;
    for (int octave = 0; octave < octaves; ++octave) {
        // Each octave uses the next seed, so calls whose seeds differ by less than octaves share
        // layers.
        sum += weight * ValueNoise(x * scale, y * scale, seed + static_cast<std::uint32_t>(octave));
        total += weight;
        weight *= 0.5;
        scale *= 2.0;
    }
    // Dividing by the summed weights, 1.75 for three octaves, keeps the range. octaves must be at
    // least 1.
    return sum / total;
}
