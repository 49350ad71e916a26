#pragma once
// A real number as the game's arithmetic holds it, the x87's extended format: a 64-bit
// significand, every operation rounded to the nearest, halves to the even neighbour. Worked
// out in integers, so that every system gets the same answer where it matters, at the
// halves that decide a rounding: a browser's long double has 113 bits and decides some of
// them the other way.

#include <cstdint>

class TExtended {
public:
    constexpr TExtended() = default;
    explicit TExtended(std::int64_t value);
    // The value of the parts below; the significand's top bit is set, or it is 0 for zero.
    static TExtended FromParts(bool negative, std::uint64_t significand, std::int32_t exponent);

    friend TExtended operator+(const TExtended& a, const TExtended& b);
    friend TExtended operator*(const TExtended& a, const TExtended& b);
    // b is not zero.
    friend TExtended operator/(const TExtended& a, const TExtended& b);

    // The value is (Negative() ? -1 : 1) * Significand() * 2^Exponent().
    bool Negative() const { return Minus; }
    std::uint64_t Significand() const { return Bits; }
    std::int32_t Exponent() const { return Power; }

private:
    bool Minus = false;
    std::uint64_t Bits = 0;
    std::int32_t Power = 0;
};

// The nearest whole number, halves to the even one; values beyond the 32-bit range end at
// its bounds.
std::int32_t Round(const TExtended& value);
