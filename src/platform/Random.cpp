#include "platform/Random.h"

std::int32_t TRandom::Next(std::int32_t range) {
    Seed = Seed * 134775813u + 1u;
    if (range <= 0) {
        return 0;
    }
    // The high bits of the product are uniform where the low bits of the seed are not.
    return static_cast<std::int32_t>(
        (static_cast<std::uint64_t>(Seed) * static_cast<std::uint64_t>(range)) >> 32);
}
