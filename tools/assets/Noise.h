#pragma once
// Our own random numbers: a fixed seed gives the same pictures and sounds on every build.

#include <cstdint>

class TRng {
public:
    explicit TRng(std::uint64_t seed) : FState(seed) {}

    std::uint64_t Next();
    // Uniform in [0, 1).
    double Unit();
    // Uniform in [low, high).
    double Range(double low, double high) { return low + (high - low) * Unit(); }
    // Uniform integer in [low, high].
    int Between(int low, int high);

private:
    std::uint64_t FState;
};

// Smooth value noise in [0, 1] over the plane, one lattice point per unit.
double ValueNoise(double x, double y, std::uint32_t seed);
// A few octaves of value noise, in [0, 1].
double FractalNoise(double x, double y, std::uint32_t seed, int octaves);
