#pragma once
// Reals become integers by rounding to the nearest, halves to the even neighbour.

#include <cmath>
#include <cstdint>
#include <limits>

// Values beyond the 32-bit range end at its bounds instead of being undefined.
inline std::int32_t Round(long double value) {
    const long double rounded = std::nearbyint(value); // the default mode: ties to even
    if (!(rounded > static_cast<long double>(std::numeric_limits<std::int32_t>::min()))) {
        return std::numeric_limits<std::int32_t>::min();
    }
    if (rounded > static_cast<long double>(std::numeric_limits<std::int32_t>::max())) {
        return std::numeric_limits<std::int32_t>::max();
    }
    return static_cast<std::int32_t>(rounded);
}
