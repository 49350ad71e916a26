#include "platform/Extended.h"

#include <bit>
#include <cassert>
#include <limits>
#include <utility>

namespace {

__extension__ typedef unsigned __int128 TWide;

constexpr TWide One = 1;

int BitLength(TWide value) {
    const auto high = static_cast<std::uint64_t>(value >> 64);
    return high != 0 ? 128 - std::countl_zero(high)
                     : 64 - std::countl_zero(static_cast<std::uint64_t>(value));
}

// Whether dropping the bits of value below 2^shift rounds it up: above half, or a half
// with something below it (sticky), or a half with an odd value kept.
bool RoundsUp(TWide value, int shift, bool sticky) {
    const TWide rest = value & ((One << shift) - 1);
    const TWide half = One << (shift - 1);
    return rest > half || (rest == half && (sticky || ((value >> shift) & 1) != 0));
}

// magnitude * 2^power, plus less than one unit of magnitude when sticky, to 64 bits. Every
// caller gives 65 bits at least whenever it gives sticky.
TExtended Rounded(bool minus, TWide magnitude, std::int32_t power, bool sticky) {
    if (magnitude == 0) {
        return {};
    }
    const int length = BitLength(magnitude);
    if (length <= 64) {
        assert(!sticky);
        return TExtended::FromParts(minus, static_cast<std::uint64_t>(magnitude) << (64 - length),
                                    power - (64 - length));
    }
    const int shift = length - 64;
    auto bits = static_cast<std::uint64_t>(magnitude >> shift);
    power += shift;
    if (RoundsUp(magnitude, shift, sticky) && ++bits == 0) {
        bits = std::uint64_t{1} << 63;
        ++power;
    }
    return TExtended::FromParts(minus, bits, power);
}

// |a| < |b|.
bool Smaller(const TExtended& a, const TExtended& b) {
    if (a.Significand() == 0 || b.Significand() == 0) {
        return b.Significand() != 0;
    }
    return a.Exponent() != b.Exponent() ? a.Exponent() < b.Exponent()
                                        : a.Significand() < b.Significand();
}

} // namespace

TExtended::TExtended(std::int64_t value)
    : TExtended(Rounded(value < 0,
                        value < 0 ? 0 - static_cast<std::uint64_t>(value)
                                  : static_cast<std::uint64_t>(value),
                        0, false)) {}

TExtended TExtended::FromParts(bool negative, std::uint64_t significand, std::int32_t exponent) {
    TExtended value;
    value.Minus = negative && significand != 0;
    value.Bits = significand;
    value.Power = significand != 0 ? exponent : 0;
    return value;
}

TExtended operator*(const TExtended& a, const TExtended& b) {
    return Rounded(a.Minus != b.Minus, TWide{a.Bits} * b.Bits, a.Power + b.Power, false);
}

TExtended operator/(const TExtended& a, const TExtended& b) {
    assert(b.Bits != 0);
    // 65 bits of quotient at least, and whether anything is left over.
    TWide quotient = (TWide{a.Bits} << 64) / b.Bits;
    TWide rest = (TWide{a.Bits} << 64) % b.Bits;
    std::int32_t power = a.Power - 64 - b.Power;
    if (BitLength(quotient) <= 64) {
        rest <<= 1;
        quotient <<= 1;
        if (rest >= b.Bits) {
            rest -= b.Bits;
            quotient |= 1;
        }
        --power;
    }
    return Rounded(a.Minus != b.Minus, quotient, power, rest != 0);
}

TExtended operator+(const TExtended& a, const TExtended& b) {
    const auto [large, small] = Smaller(a, b) ? std::pair(b, a) : std::pair(a, b);
    if (small.Bits == 0) {
        return large;
    }
    // 62 bits below each significand, room for a carry above.
    constexpr int Below = 62;
    const TWide big = TWide{large.Bits} << Below;
    TWide little = TWide{small.Bits} << Below;
    const std::int32_t apart = large.Power - small.Power;
    bool sticky = false;
    if (apart >= 127) {
        little = 0;
        sticky = true;
    } else if (apart > 0) {
        sticky = (little & ((One << apart) - 1)) != 0;
        little >>= apart;
    }
    if (large.Minus == small.Minus) {
        return Rounded(large.Minus, big + little, large.Power - Below, sticky);
    }
    // What sticky stands for is taken away here: the difference lies strictly between
    // big - little - 1 and big - little.
    return Rounded(large.Minus, big - little - (sticky ? 1 : 0), large.Power - Below, sticky);
}

std::int32_t Round(const TExtended& value) {
    constexpr auto Low = std::numeric_limits<std::int32_t>::min();
    constexpr auto High = std::numeric_limits<std::int32_t>::max();
    const std::uint64_t bits = value.Significand();
    if (bits == 0) {
        return 0;
    }
    // The significand's top bit alone is 2^63 and more.
    if (value.Exponent() >= 0) {
        return value.Negative() ? Low : High;
    }
    const int shift = -value.Exponent();
    // Below a quarter.
    if (shift > 65) {
        return 0;
    }
    TWide whole = TWide{bits} >> shift;
    if (RoundsUp(bits, shift, false)) {
        ++whole;
    }
    if (value.Negative()) {
        return whole > TWide{1} << 31
                   ? Low
                   : static_cast<std::int32_t>(-static_cast<std::int64_t>(whole));
    }
    return whole > static_cast<TWide>(High) ? High : static_cast<std::int32_t>(whole);
}
