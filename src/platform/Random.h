#pragma once
// The platform's random generator: a 32-bit linear congruential generator, so that a
// seed replays a game exactly.

#include <cstdint>

class TRandom {
public:
    void SetSeed(std::uint32_t seed) { Seed = seed; }
    // Uniform in 0..range - 1; 0 when range is 0 or less.
    std::int32_t Next(std::int32_t range);

private:
    std::uint32_t Seed = 0;
};
