// Surfaces of palette indices: opaque and keyed copies, fills, locks and the flip chain,
// with every rectangle clipped to the surfaces whatever it holds.

#include "platform/Surface.h"
#include "drivers/headless/HeadlessDriver.h"
#include "platform/DirectDraw.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

// Draws on small surfaces and compares the pixels, mostly as text: Paint turns rows of characters
// into palette indices and RowsOf turns them back. The table of copies fills its target with 9
// first, so a pixel left alone can be told from a copied 0. The later tests follow the write
// counter and the front and back pair, where a flip exchanges the pictures while references to
// both surfaces stay good.
constexpr std::int32_t Min32 = std::numeric_limits<std::int32_t>::min();
// With Min32, the coordinates at which adding a width or subtracting two edges overflows 32 bits.
constexpr std::int32_t Max32 = std::numeric_limits<std::int32_t>::max();

// Rows of the surface, a character a pixel: '.' is 0, '1'..'9' their digit.
std::vector<std::string> RowsOf(const TSurface& surface) {
    std::vector<std::string> rows;
    for (std::int32_t y = 0; y < surface.Height(); ++y) {
        std::string row;
        for (std::int32_t x = 0; x < surface.Width(); ++x) {
            const std::uint8_t pixel = surface.PixelAt(x, y);
            row += pixel == 0 ? '.' : static_cast<char>('0' + pixel);
        }
        rows.push_back(row);
    }
    return rows;
}

// The rows must fit the surface, as nothing is clipped here: a longer row runs on into the next
// one. Pixels that the rows do not reach keep their value.
void Paint(TSurface& surface, const std::vector<std::string>& rows) {
    std::uint8_t* pixels = surface.MutablePixels();
    for (std::size_t y = 0; y < rows.size(); ++y) {
        for (std::size_t x = 0; x < rows[y].size(); ++x) {
            const char c = rows[y][x];
            pixels[y * static_cast<std::size_t>(surface.Width()) + x] =
                c == '.' ? 0 : static_cast<std::uint8_t>(c - '0');
        }
    }
}

TEST(TSurface, OpaqueAndKeyedCopies) {
    TSurface source(3, 2);
    Paint(source, {"12.", ".34"});
    // The key stays set for all the rows below but acts only with BltFastSrcColorKey: the first
    // row copies the zeros over the nines, the second leaves the nines showing.
    source.SetColorKey(0);
    struct TRow {
        std::int32_t X, Y;
        // Left, top, right, bottom, the last two exclusive: {1, 1, 3, 2} takes just the pixels
        // "34".
        TRect Rect;
        std::uint32_t Flags;
        std::vector<std::string> Expected;
    };
    // Cutting a source rectangle must not shift what remains: {-1, -1, 2, 1} drawn at (0, 0) puts
    // source pixel (0, 0) at (1, 1), hence "91299" in the middle row.
    const std::vector<TRow> rows{
        {1, 1, {0, 0, 3, 2}, BltFastWait, {"99999", "912.9", "9.349"}},
        {1, 1, {0, 0, 3, 2}, BltFastWait | BltFastSrcColorKey, {"99999", "91299", "99349"}},
        {0, 0, {1, 1, 3, 2}, BltFastWait, {"34999", "99999", "99999"}},
        // Partly outside the destination at each edge, and wholly outside.
        {-2, 0, {0, 0, 3, 2}, BltFastWait, {".9999", "49999", "99999"}},
        {4, 2, {0, 0, 3, 2}, BltFastWait, {"99999", "99999", "99991"}},
        {Min32, Min32, {0, 0, 3, 2}, BltFastWait, {"99999", "99999", "99999"}},
        {Max32, 0, {0, 0, 3, 2}, BltFastWait, {"99999", "99999", "99999"}},
        // Source rectangles past the source, reversed or of extreme size.
        {0, 0, {-1, -1, 2, 1}, BltFastWait, {"99999", "91299", "99999"}},
        {0, 0, {2, 0, 1, 2}, BltFastWait, {"99999", "99999", "99999"}},
        // The source's own pixels would land two billion pixels away.
        {0, 0, {Min32, Min32, Max32, Max32}, BltFastWait, {"99999", "99999", "99999"}},
        {0, 0, {0, 0, Max32, Max32}, BltFastWait, {"12.99", ".3499", "99999"}},
    };
    for (const TRow& row : rows) {
        TSurface target(5, 3);
        target.ColorFill(TRect{0, 0, 5, 3}, 9);
        target.BltFast(row.X, row.Y, source, row.Rect, row.Flags);
        EXPECT_EQ(RowsOf(target), row.Expected) << row.X << "," << row.Y;
    }
}

TEST(TSurface, KeyedCopiesOfLongRows) {
    // Rows longer than eight pixels go eight at a time; every pixel value must survive.
    TSurface source(37, 1), target(37, 1);
    std::uint8_t* pixels = source.MutablePixels();
    for (std::int32_t x = 0; x < 37; ++x) {
        // Every third pixel is the key, so its place shifts from one group of eight to the next.
        // The others run from 121 to 155, on both sides of 128, and none equals 200.
        pixels[x] = static_cast<std::uint8_t>(x % 3 == 0 ? 200 : 120 + x);
    }
    source.SetColorKey(200);
    target.ColorFill(TRect{0, 0, 37, 1}, 7);
    target.BltFast(0, 0, source, TRect{0, 0, 37, 1}, BltFastSrcColorKey);
    for (std::int32_t x = 0; x < 37; ++x) {
        EXPECT_EQ(target.PixelAt(x, 0), x % 3 == 0 ? 7 : 120 + x) << x;
    }
}

TEST(TSurface, ACopyWithinOneSurfaceMayOverlap) {
    TSurface surface(6, 1);
    Paint(surface, {"123456"});
    // Copying pixel by pixel from the left would read what it had just written and give "111111".
    surface.BltFast(1, 0, surface, TRect{0, 0, 5, 1}, BltFastWait);
    EXPECT_EQ(RowsOf(surface), (std::vector<std::string>{"112345"}));
}

TEST(TSurface, FillsAndLocksStayInside) {
    TSurface surface(4, 3);
    // The width, Max32 - Min32, does not fit 32 bits, yet the fill must come out as columns 0 to 3
    // of row 1.
    surface.ColorFill(TRect{Min32, 1, Max32, 2}, 5);
    surface.ColorFill(TRect{3, 0, 1, 3}, 6); // reversed: nothing
    EXPECT_EQ(RowsOf(surface), (std::vector<std::string>{"....", "5555", "...."}));

    const TLockedRect locked = surface.Lock(TRect{1, 1, 3, 3});
    ASSERT_NE(locked.Pixels, nullptr);
    EXPECT_EQ(locked.Pitch, 4);
    // Pixels points at the rectangle's corner (1, 1), so one pitch further is (1, 2).
    locked.Pixels[locked.Pitch] = 8;
    surface.Unlock(locked);
    EXPECT_EQ(surface.PixelAt(1, 2), 8);
    // Unlike a fill or a copy, a lock is refused rather than clipped: right edge 5 is past width
    // 4.
    EXPECT_EQ(surface.Lock(TRect{2, 2, 5, 3}).Pixels, nullptr) << "reaches outside";
}

TEST(TSurface, EveryWriteAndFlipCountsAndReadsDoNot) {
    TSurface front(4, 2), sprite(2, 2);
    front.AttachBackBuffer(std::make_unique<TSurface>(4, 2), nullptr);
    std::uint64_t count = front.WriteCount();
    // Asks only that the count has grown since the last check, not by how much, then takes the new
    // count as the base for the next call.
    const auto counted = [&](const char* what) {
        EXPECT_GT(front.WriteCount(), count) << what;
        count = front.WriteCount();
    };
    front.BltFast(0, 0, sprite, TRect{0, 0, 2, 2}, BltFastWait);
    counted("BltFast");
    front.ColorFill(TRect{0, 0, 1, 1}, 3);
    counted("ColorFill");
    front.Unlock(front.Lock(TRect{0, 0, 1, 1}));
    counted("Lock");
    // Handing out the pointer must count by itself, since later writes through it cannot be seen.
    front.MutablePixels();
    counted("MutablePixels");
    front.Flip();
    counted("Flip");
    front.GetAttachedSurface()->ColorFill(TRect{0, 0, 4, 2}, 1);
    static_cast<void>(front.Pixels());
    static_cast<void>(front.PixelAt(0, 0));
    EXPECT_EQ(front.WriteCount(), count) << "reads, and writes to the back buffer";
}

TEST(TSurface, FlipShowsTheBackBufferAndKeepsTheOldPicture) {
    THeadlessDisplay display;
    // The chain is created without a size, so the 4x2 surfaces below come from this mode.
    display.SetMode(TDisplayMode{4, 2, 8});
    TDirectDraw directDraw(display);
    {
        auto front = directDraw.CreateFlipChain();
        // Taken once and used across both flips: after the first, this same reference shows the
        // old front picture of ones.
        TSurface& back = *front->GetAttachedSurface();
        EXPECT_EQ(display.VisibleSurface(), front.get());
        front->ColorFill(TRect{0, 0, 4, 2}, 1);
        back.ColorFill(TRect{0, 0, 4, 2}, 2);
        front->Flip();
        EXPECT_EQ(RowsOf(*front), (std::vector<std::string>{"2222", "2222"}));
        EXPECT_EQ(RowsOf(back), (std::vector<std::string>{"1111", "1111"}));
        back.ColorFill(TRect{0, 0, 1, 1}, 3);
        EXPECT_EQ(front->PixelAt(0, 0), 2) << "drawing at the back shows nothing";
        front->Flip();
        EXPECT_EQ(front->PixelAt(0, 0), 3);
        // One present for each flip; filling the front directly added none.
        EXPECT_EQ(display.PresentCount, 2u);
    }
    EXPECT_EQ(display.VisibleSurface(), nullptr);
}

} // namespace
