/*
 * Checks how TBitmap loads a picture and copies it into an 8-bit buffer. Load builds a file in
 * memory and reads it through LoadFromMemory, and CopyTo then writes palette indices, matching the
 * bitmap's colours to those of the display palette. The tests cover that matching, the clipping of
 * the copied rectangle against both bitmap and buffer, and a failed load leaving the old picture
 * in place. Buffers are filled with a marker value first, so a byte that CopyTo did not write can
 * be told from one it did.
 */
#include "platform/Bitmap.h"
#include "platform/Errors.h"

#include "TestBmp.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

// Must differ from every index the tests expect to be copied; the largest is 12, in the clipping
// test.
constexpr std::uint8_t Untouched = 0xEE;

// Entries past the given colours stay black with zero flags, which matters to nearest-colour tests
// because those entries can be matched too. The list must not be longer than the palette.
TPaletteEntries Entries(const std::vector<TPaletteEntry>& colours) {
    TPaletteEntries entries{};
    std::copy(colours.begin(), colours.end(), entries.begin());
    return entries;
}

TBitmap Load(const TTestBmp& bmp) {
    TBitmap bitmap;
    bitmap.LoadFromMemory(MakeBmp(bmp), "Images\\Test.bmp");
    return bitmap;
}

// Copies the whole bitmap to the top left of a buffer just its size.
std::vector<std::uint8_t> CopyAll(const TBitmap& bitmap, const TPaletteEntries* palette) {
    std::vector<std::uint8_t> out(static_cast<std::size_t>(bitmap.Width()) * bitmap.Height(),
                                  Untouched);
    // The arguments are the buffer, its pitch, width and height, the destination position, the
    // source position, the size to copy and the display palette. The pitch equals the width here,
    // so the result has no gaps between rows.
    bitmap.CopyTo(out.data(), bitmap.Width(), bitmap.Width(), bitmap.Height(), 0, 0, 0, 0,
                  bitmap.Width(), bitmap.Height(), palette);
    return out;
}

// Entries 1 and 3 share a colour, so a nearest-colour lookup would turn 3 into 1.
const std::vector<TPaletteEntry> Twins = {
    {0, 0, 0, 0}, {200, 10, 10, 0}, {10, 200, 10, 0}, {200, 10, 10, 0}};

TEST(Bitmap, SameColoursCopyIndexForIndexWhateverTheFlags) {
    const TBitmap bitmap = Load({8, 4, 1, false, false, Twins, {3, 1, 2, 0}});
    TPaletteEntries display = Entries(Twins);
    for (TPaletteEntry& entry : display) {
        // Makes the entries unequal to the bitmap's in their flags alone. Index 3 must still come
        // out as 3, which shows that flags play no part in deciding whether the colours are the
        // same.
        entry.Flags = 4;
    }
    EXPECT_EQ(CopyAll(bitmap, &display), (std::vector<std::uint8_t>{3, 1, 2, 0}));
    // Without a display palette the bitmap's own is used.
    EXPECT_EQ(CopyAll(bitmap, nullptr), (std::vector<std::uint8_t>{3, 1, 2, 0}));
}

TEST(Bitmap, OtherColoursMapToTheNearestLowestIndexFirst) {
    const TBitmap bitmap = Load({8, 4, 1, false, false, Twins, {3, 1, 2, 0}});
    // Every entry past 3 is black too, so black must land on 0; red on the first red.
    const TPaletteEntries display =
        Entries({{0, 0, 0, 0}, {0, 190, 0, 0}, {190, 0, 0, 0}, {190, 0, 0, 0}});
    // Pixels 3 and 1 are both 200, 10, 10, equally far from the reds at 2 and 3, so both give 2.
    // The green pixel gives 1.
    EXPECT_EQ(CopyAll(bitmap, &display), (std::vector<std::uint8_t>{2, 2, 1, 0}));
}

TEST(Bitmap, TrueColourMapsToTheNearestColour) {
    const TBitmap bitmap =
        Load({24,
              3,
              2,
              false,
              false,
              {},
              {250, 0, 0, 0, 0, 250, 10, 10, 10, 240, 5, 5, 0, 0, 0, 1, 1, 200}});
    const TPaletteEntries display =
        Entries({{255, 255, 255, 0}, {255, 0, 0, 0}, {0, 0, 255, 0}, {0, 0, 0, 0}});
    // For example, 1, 1, 200 is nearer to the blue at 2 than to the black at 3, and 10, 10, 10
    // goes to 3, the first of the black entries.
    EXPECT_EQ(CopyAll(bitmap, &display), (std::vector<std::uint8_t>{1, 2, 3, 1, 3, 2}));
    // Against its own all-black palette everything becomes index 0.
    EXPECT_EQ(CopyAll(bitmap, nullptr), (std::vector<std::uint8_t>(6, 0)));
}

TEST(Bitmap, FailedLoadKeepsThePicture) {
    TBitmap bitmap = Load({8, 4, 1, false, false, Twins, {3, 1, 2, 0}});
    EXPECT_THROW(bitmap.LoadFromFile("Images\\NoSuchPicture.bmp"), EFOpenError);
    // These two bytes have the right signature but end before any header.
    EXPECT_THROW(bitmap.LoadFromMemory(std::vector<std::uint8_t>{'B', 'M'}, "Images\\Bad.bmp"),
                 EInvalidGraphic);
    EXPECT_EQ(bitmap.Width(), 4);
    EXPECT_EQ(bitmap.Palette()[1], Twins[1]);
    EXPECT_EQ(CopyAll(bitmap, nullptr), (std::vector<std::uint8_t>{3, 1, 2, 0}));
}

struct TClipCase {
    const char* Name;
    // Dst is a position in the buffer and Src one in the bitmap. Both may be negative, as may the
    // size, which then copies nothing.
    std::int32_t DstX, DstY, SrcX, SrcY, W, H;
};

// LargerThanBoth moves source and destination by the same -100, so the offsets cancel and the
// whole bitmap lands at the buffer's top left. The extreme cases hold sums such as INT32_MAX +
// INT32_MAX, which overflow 32 bits if clipping adds position and size directly.
const TClipCase ClipCases[] = {
    {"Inside", 1, 1, 0, 0, 4, 3},
    {"PartOfTheSource", 2, 0, 1, 1, 2, 2},
    {"OffTheLeftAndTop", -2, -1, 0, 0, 4, 3},
    {"OffTheRightAndBottom", 4, 3, 0, 0, 4, 3},
    {"SourceOffItsLeftAndTop", 0, 0, -2, -1, 4, 3},
    {"SourcePastItsEnd", 0, 0, 3, 2, 4, 3},
    {"LargerThanBoth", -100, -100, -100, -100, 1000, 1000},
    {"ZeroSize", 0, 0, 0, 0, 0, 3},
    {"NegativeSize", 0, 0, 0, 0, -4, -3},
    {"FullyOutsideTheBuffer", 6, 0, 0, 0, 4, 3},
    {"FullyOutsideTheSource", 0, 0, 0, 3, 4, 3},
    {"MostNegativeDestination", INT32_MIN, INT32_MIN, 0, 0, INT32_MAX, INT32_MAX},
    {"MostPositiveDestination", INT32_MAX, INT32_MAX, 0, 0, INT32_MAX, INT32_MAX},
    {"MostNegativeSource", 0, 0, INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX},
    {"MostPositiveSource", 0, 0, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX},
    {"MostNegativeSize", 0, 0, 0, 0, INT32_MIN, INT32_MIN},
    {"MixedExtremes", INT32_MAX, INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, INT32_MAX},
    {"SourceAndDestinationCancel", INT32_MAX - 1, 0, INT32_MIN + 1, 0, INT32_MAX, 3},
};

class BitmapClip : public testing::TestWithParam<TClipCase> {};

// The buffer is 6 x 5 in rows of 8 bytes: the two bytes past each row are not ours to touch.
TEST_P(BitmapClip, TouchesOnlyTheOverlapOfBitmapAndBuffer) {
    constexpr std::int32_t BufWidth = 6, BufHeight = 5, Pitch = 8;
    constexpr std::int32_t BmpWidth = 4, BmpHeight = 3;
    std::vector<std::uint8_t> pixels;
    std::vector<TPaletteEntry> palette;
    // Runs once more than there are pixels: the values are 1 to 12, so the palette needs 13
    // entries to include index 12. The extra pixel is dropped after the loop. The reds go from 0
    // to 240 in steps of 20, so no two of these entries match.
    for (int i = 0; i <= BmpWidth * BmpHeight; ++i) {
        pixels.push_back(static_cast<std::uint8_t>(i + 1));
        palette.push_back({static_cast<std::uint8_t>(i * 20), 0, 0, 0});
    }
    pixels.pop_back();
    const TBitmap bitmap = Load({8, BmpWidth, BmpHeight, false, false, palette, pixels});
    const TPaletteEntries display = bitmap.Palette();

    const TClipCase& c = GetParam();
    std::vector<std::uint8_t> buffer(Pitch * BufHeight, Untouched);
    bitmap.CopyTo(buffer.data(), Pitch, BufWidth, BufHeight, c.DstX, c.DstY, c.SrcX, c.SrcY, c.W,
                  c.H, &display);

    // Works out each byte of the buffer independently of CopyTo's clipping. The 64-bit counters
    // keep differences such as 0 - INT32_MIN from overflowing.
    for (std::int64_t y = 0; y < BufHeight; ++y) {
        for (std::int64_t x = 0; x < Pitch; ++x) {
            const std::int64_t dx = x - c.DstX, dy = y - c.DstY;
            const std::int64_t sx = c.SrcX + dx, sy = c.SrcY + dy;
            // With OffTheLeftAndTop, buffer position 0,0 has dx 2 and dy 1, so it takes source
            // pixel 2,1, which is element 1 * 4 + 2 = 6 with value 7.
            const bool copied = x < BufWidth && dx >= 0 && dx < c.W && dy >= 0 && dy < c.H &&
                                sx >= 0 && sx < BmpWidth && sy >= 0 && sy < BmpHeight;
            const std::uint8_t expected =
                copied ? pixels[static_cast<std::size_t>(sy * BmpWidth + sx)] : Untouched;
            EXPECT_EQ(buffer[static_cast<std::size_t>(y * Pitch + x)], expected)
                << "at " << x << "," << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Bitmap, BitmapClip, testing::ValuesIn(ClipCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(Bitmap, EmptyBitmapAndNullBufferDrawNothing) {
    const TBitmap empty;
    std::vector<std::uint8_t> buffer(16, Untouched);
    empty.CopyTo(buffer.data(), 4, 4, 4, 0, 0, 0, 0, 4, 4, nullptr);
    EXPECT_EQ(buffer, std::vector<std::uint8_t>(16, Untouched));
    const TBitmap bitmap = Load({8, 4, 1, false, false, Twins, {3, 1, 2, 0}});
    // Has no result to compare: the test passes if the call returns without touching the null
    // buffer.
    bitmap.CopyTo(nullptr, 4, 4, 4, 0, 0, 0, 0, 4, 4, nullptr);
}

} // namespace
