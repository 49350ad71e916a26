#pragma once
// Reals become integers by rounding to the nearest, halves to the even neighbour; sums
// worked out in 64 bits come back to 32 by saturating.

#include <algorithm>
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

// Values beyond the 32-bit range end at its bounds: positions, speeds and scores have no
// limit of their own, but they must not overflow.
constexpr std::int32_t Saturate(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}
