#include "platform/Extended.h"
#include "platform/Round.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

namespace {

// Where long double is the x87's extended format, the machine's own arithmetic is the
// reference; elsewhere there is none to compare with.
constexpr bool X87 = std::numeric_limits<long double>::digits == 64;

long double Native(const TExtended& value) {
    const long double magnitude =
        std::ldexp(static_cast<long double>(value.Significand()), value.Exponent());
    return value.Negative() ? -magnitude : magnitude;
}

TExtended FromNative(long double value) {
    if (value == 0) {
        return {};
    }
    int power = 0;
    const long double fraction = std::frexp(std::fabs(value), &power);
    return TExtended::FromParts(value < 0, static_cast<std::uint64_t>(std::ldexp(fraction, 64)),
                                power - 64);
}

void ExpectSame(const TExtended& ours, long double native, const char* what) {
    const TExtended expected = FromNative(native);
    EXPECT_EQ(ours.Negative(), expected.Negative()) << what << " " << native;
    EXPECT_EQ(ours.Significand(), expected.Significand()) << what << " " << native;
    EXPECT_EQ(ours.Exponent(), expected.Exponent()) << what << " " << native;
}

} // namespace

// Each operation rounds as the x87 does: random operands of every sign, nearby and far
// apart in size (where a sum cancels, or one operand only sticks), and whole numbers.
TEST(Extended, OperationsRoundAsTheX87Does) {
    if (!X87) {
        GTEST_SKIP() << "long double is not the x87's extended format here";
    }
    std::mt19937_64 random(7);
    std::uniform_int_distribution<std::int32_t> power(-80, 10);
    const auto operand = [&] {
        switch (random() % 3) {
        case 0:
            return TExtended(static_cast<std::int64_t>(random() % 2000001) - 1000000);
        case 1:
            return TExtended::FromParts(random() % 2 == 0, random() | (std::uint64_t{1} << 63),
                                        power(random));
        default:
            // Close to a half, where rounding decides.
            return TExtended::FromParts(random() % 2 == 0,
                                        (std::uint64_t{3} << 62) + random() % 5 - 2, -64);
        }
    };
    for (int i = 0; i < 200000; ++i) {
        const TExtended a = operand();
        const TExtended b = operand();
        ExpectSame(a + b, Native(a) + Native(b), "sum");
        ExpectSame(a * b, Native(a) * Native(b), "product");
        if (b.Significand() != 0) {
            ExpectSame(a / b, Native(a) / Native(b), "quotient");
        }
        EXPECT_EQ(Round(a * b), Round(Native(a) * Native(b))) << Native(a) << " " << Native(b);
        if (HasFailure()) {
            return;
        }
    }
}

// The game's own sums, at every tie it can meet: the seconds shown for each millisecond
// left, and where a landing's path crosses the ground.
TEST(Extended, TheGamesRoundingsAreTheX87s) {
    if (!X87) {
        GTEST_SKIP() << "long double is not the x87's extended format here";
    }
    const TExtended thousandth = TExtended(1) / TExtended(1000);
    const TExtended nudge = TExtended(49) / TExtended(100);
    for (std::int64_t ms = -3'000'000; ms <= 30'000'000; ms += ms % 1000 == 10 ? 1 : 1000) {
        ASSERT_EQ(Round(TExtended(ms) * thousandth + nudge),
                  Round(static_cast<long double>(ms) * 0.001L + 0.49L))
            << ms;
    }
    std::mt19937 random(11);
    std::uniform_int_distribution<std::int32_t> small(-700, 700);
    for (int i = 0; i < 200000; ++i) {
        const std::int64_t rise = small(random);
        const std::int64_t run = small(random);
        const std::int64_t up = small(random);
        if (run == 0) {
            continue;
        }
        ASSERT_EQ(Round(TExtended(up) / TExtended(run) * TExtended(rise)),
                  Round(static_cast<long double>(up) / static_cast<long double>(run) *
                        static_cast<long double>(rise)))
            << up << "/" << run << "*" << rise;
    }
}

// Wherever it runs: rounding halves to even, and saturating as Round does.
TEST(Extended, RoundsHalvesToEvenAndSaturates) {
    const TExtended half = TExtended(1) / TExtended(2);
    const struct {
        TExtended Value;
        std::int32_t Rounded;
    } rows[] = {
        {half, 0},
        {TExtended(3) * half, 2},
        {TExtended(5) * half, 2},
        {TExtended(-5) * half, -2},
        {TExtended(-7) * half, -4},
        {TExtended(1) / TExtended(3), 0},
        {TExtended(2) / TExtended(3), 1},
        {TExtended(1) / TExtended(1LL << 40), 0},
        {TExtended(3'000'000'000LL), std::numeric_limits<std::int32_t>::max()},
        {TExtended(-3'000'000'000LL), std::numeric_limits<std::int32_t>::min()},
        {TExtended(std::numeric_limits<std::int64_t>::min()),
         std::numeric_limits<std::int32_t>::min()},
        {TExtended(-2147483648LL), std::numeric_limits<std::int32_t>::min()},
        {TExtended(2147483647LL), std::numeric_limits<std::int32_t>::max()},
        {TExtended(), 0},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(Round(row.Value), row.Rounded) << Native(row.Value);
    }
    // Where 10 ms over a second leaves a half, the arithmetic decides: the level's clock shows
    // 2 s with 1010 ms left and with 2010 ms, and 3 s with 3010 ms.
    const TExtended thousandth = TExtended(1) / TExtended(1000);
    const TExtended nudge = TExtended(49) / TExtended(100);
    EXPECT_EQ(Round(TExtended(1010) * thousandth + nudge), 2);
    EXPECT_EQ(Round(TExtended(2010) * thousandth + nudge), 2);
    EXPECT_EQ(Round(TExtended(3010) * thousandth + nudge), 3);
}
