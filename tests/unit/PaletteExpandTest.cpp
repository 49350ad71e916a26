/*
 * Checks the conversion of palette indices to screen pixels by running it on small buffers and
 * comparing them pixel by pixel. The tests of the plain and scaled expansions build their own
 * lookup tables, so a fault in BuildPaletteLut, which has its own test, cannot hide in them.
 * Targets are made larger than the rectangle or filled with a marker, so that stray or missing
 * writes show.
 */
#include "platform/PaletteExpand.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <vector>

namespace {

// IndexLut sets the top byte of its colours to 0xFF, so this marker cannot be mistaken for a
// looked-up pixel.
constexpr std::uint32_t Untouched = 0xDEADBEEF;

// A lut whose colour names its index, so a wrong lookup shows in the value.
std::vector<std::uint32_t> IndexLut() {
    std::vector<std::uint32_t> lut(256);
    for (std::uint32_t i = 0; i < 256; ++i) {
        lut[i] = 0xFF000000u | (i * 0x010101u);
    }
    return lut;
}

struct TExpandCase {
    std::int32_t W, H, SrcPitch, DstPitch;
};

class ExpandIndexedTest : public ::testing::TestWithParam<TExpandCase> {};

// Every pixel of the rectangle gets its index's colour, and nothing outside it (the
// padding of both pitches, the rows below) is written.
TEST_P(ExpandIndexedTest, WritesExactlyTheRectangle) {
    const TExpandCase c = GetParam();
    // The extra row catches writes below the rectangle, and keeps the buffers from being empty
    // when H is 0.
    const std::int32_t rows = c.H + 1;
    std::vector<std::uint8_t> src(static_cast<std::size_t>(c.SrcPitch * rows));
    for (std::size_t i = 0; i < src.size(); ++i) {
        // 37 is odd, so 256 bytes in a row all differ. A wrong pitch or column then reads another
        // index: with a pitch of 5, row 1 starts at 5 * 37 + 11 = 196, not 11.
        src[i] = static_cast<std::uint8_t>(i * 37 + 11);
    }
    std::vector<std::uint32_t> dst(static_cast<std::size_t>(c.DstPitch * rows), Untouched);
    const std::vector<std::uint32_t> lut = IndexLut();

    ExpandIndexed(src.data(), c.SrcPitch, dst.data(), c.DstPitch, c.W, c.H, lut.data());

    for (std::int32_t y = 0; y < rows; ++y) {
        for (std::int32_t x = 0; x < c.DstPitch; ++x) {
            const std::uint32_t got = dst[static_cast<std::size_t>(y * c.DstPitch + x)];
            if (x < c.W && y < c.H) {
                EXPECT_EQ(got, lut[src[static_cast<std::size_t>(y * c.SrcPitch + x)]])
                    << "at " << x << "," << y;
            } else {
                EXPECT_EQ(got, Untouched) << "outside at " << x << "," << y;
            }
        }
    }
}

// Both pitches are in pixels and at least W. With W or H at 0 the whole target must stay
// Untouched.
INSTANTIATE_TEST_SUITE_P(Sizes, ExpandIndexedTest,
                         ::testing::Values(TExpandCase{1, 1, 1, 1}, TExpandCase{3, 2, 5, 4},
                                           TExpandCase{4, 3, 4, 6}, TExpandCase{7, 2, 9, 8},
                                           TExpandCase{640, 2, 640, 640}, TExpandCase{0, 3, 4, 4},
                                           TExpandCase{5, 0, 8, 8}));

TEST(ExpandIndexed, LooksUpEveryIndex) {
    std::vector<std::uint8_t> src(256);
    // With the indices 0 to 255 in order, the output must equal the table itself.
    std::iota(src.begin(), src.end(), 0);
    std::vector<std::uint32_t> dst(256, Untouched);
    const std::vector<std::uint32_t> lut = IndexLut();
    ExpandIndexed(src.data(), 256, dst.data(), 256, 256, 1, lut.data());
    EXPECT_EQ(dst, lut);
}

TEST(BuildPaletteLut, OpaqueRedGreenBlueInOrder) {
    TPaletteEntries entries{};
    entries[0] = {0, 0, 0, 0};
    entries[1] = {0x12, 0x34, 0x56, 0x99};
    entries[255] = {0xFF, 0x00, 0x80, 0};
    const TPaletteLut lut = BuildPaletteLut(entries);
    EXPECT_EQ(lut[0], 0xFF000000u);
    EXPECT_EQ(lut[1], 0xFF123456u); // the flags byte is not a colour
    EXPECT_EQ(lut[255], 0xFFFF0080u);
}

// For 32-bit screens and for 15- and 16-bit ones.
template <class TPixel> class ExpandScaledTest : public ::testing::Test {};
using TScreenPixels = ::testing::Types<std::uint32_t, std::uint16_t>;
TYPED_TEST_SUITE(ExpandScaledTest, TScreenPixels);

TYPED_TEST(ExpandScaledTest, WritesEachPixelAsABlockOfTheFactor) {
    // 3 x 2 picture; its bottom right 2 x 1 at factor 3 into a 7-pixel-wide target.
    const std::vector<std::uint8_t> picture{1, 2, 3, 4, 5, 6};
    std::vector<std::uint32_t> lut(256);
    for (std::uint32_t i = 0; i < 256; ++i) {
        // Values stay at or below 355, so they fit a 16-bit pixel and both pixel types can expect
        // the same numbers.
        lut[i] = 100 + i;
    }
    // Two pixels at factor 3 cover 6 x 3, which leaves one column and one row of zeros to check.
    std::vector<TypeParam> out(7 * 4, 0);
    // The rectangle 1, 1, 3, 2 excludes its right and bottom edges: it takes indices 5 and 6,
    // hence 105 and 106.
    ExpandScaled(picture.data(), 3, out.data(), 7, 1, 1, 3, 2, 3, lut.data());
    const std::vector<TypeParam> row{105, 105, 105, 106, 106, 106, 0};
    for (int line = 0; line < 3; ++line) {
        EXPECT_EQ(std::vector<TypeParam>(out.begin() + line * 7, out.begin() + line * 7 + 7), row)
            << "line " << line;
    }
    EXPECT_EQ(std::vector<TypeParam>(out.begin() + 21, out.end()), std::vector<TypeParam>(7, 0))
        << "nothing past the block";
    // At factor 1, the same rectangle pixel for pixel.
    std::vector<TypeParam> one(4, 0);
    ExpandScaled(picture.data(), 3, one.data(), 4, 1, 1, 3, 2, 1, lut.data());
    EXPECT_EQ(one, (std::vector<TypeParam>{105, 106, 0, 0}));
}

} // namespace
