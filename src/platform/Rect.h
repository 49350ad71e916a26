#pragma once

#include <cstdint>

// Right and bottom are exclusive.
struct TRect {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Right = 0;
    std::int32_t Bottom = 0;

    friend bool operator==(const TRect&, const TRect&) = default;
};

// The intersection of a and b; false, with out left untouched, when it is empty.
bool IntersectRect(TRect& out, const TRect& a, const TRect& b);
