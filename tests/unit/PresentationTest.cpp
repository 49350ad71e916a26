// What the drivers share to show the picture: where it goes on an output, which GL renderers
// draw in software, the tiles that changed, and the promise that showing only those tiles
// of a flip chain leaves the screen exactly as the visible surface.

#include "platform/Presentation.h"
#include "platform/DirtyTiles.h"
#include "platform/PaletteExpand.h"
#include "platform/Surface.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <utility>
#include <vector>

namespace {

struct TPlaceCase {
    std::int32_t OutWidth, OutHeight;
    bool WholeOnly;
    TPlacement Expected;
};

class TPlacePicture : public ::testing::TestWithParam<TPlaceCase> {};

TEST_P(TPlacePicture, CentresThePictureByTheLargestWholeFactorOrFillsTheOutput) {
    const TPlaceCase& c = GetParam();
    const TPlacement p = PlacePicture(640, 480, c.OutWidth, c.OutHeight, c.WholeOnly);
    EXPECT_EQ(p.X, c.Expected.X);
    EXPECT_EQ(p.Y, c.Expected.Y);
    EXPECT_EQ(p.Width, c.Expected.Width);
    EXPECT_EQ(p.Height, c.Expected.Height);
    EXPECT_EQ(p.Factor, c.Expected.Factor);
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, TPlacePicture,
    ::testing::Values(TPlaceCase{640, 480, true, {0, 0, 640, 480, 1}},
                      // 2.25 would make columns of two widths: 2 with borders instead.
                      TPlaceCase{1920, 1080, true, {320, 60, 1280, 960, 2}},
                      TPlaceCase{1920, 1080, false, {240, 0, 1440, 1080, 2}},
                      TPlaceCase{1280, 1024, true, {0, 32, 1280, 960, 2}},
                      TPlaceCase{1280, 1024, false, {0, 32, 1280, 960, 2}},
                      TPlaceCase{1280, 720, true, {320, 120, 640, 480, 1}},
                      TPlaceCase{3840, 2160, true, {640, 120, 2560, 1920, 4}},
                      // A window smaller than the picture: it hangs over both edges.
                      TPlaceCase{600, 400, true, {-20, -40, 640, 480, 1}},
                      TPlaceCase{0, 480, true, {0, 0, 0, 0, 1}}));

TEST(Presentation, SoftwareRasterizersAreKnownByTheirNames) {
    for (const char* name :
         {"llvmpipe (LLVM 15.0.6, 256 bits)", "softpipe", "Mesa X11 Software Rasterizer",
          "Gallium 0.4 on SWRAST", "Google SwiftShader"}) {
        EXPECT_TRUE(IsSoftwareRasterizer(name)) << name;
    }
    for (const char* name : {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)",
                             "NVIDIA GeForce GTX 1060/PCIe/SSE2", "AMD Radeon RX 580", ""}) {
        EXPECT_FALSE(IsSoftwareRasterizer(name)) << name;
    }
}

TEST(DirtyTiles, RectanglesCoverEveryMarkedTileJoinedDownwardsAndClipped) {
    TDirtyTiles tiles(20, 20);
    EXPECT_TRUE(tiles.Empty());
    tiles.Add(TRect{1, 1, 3, 3});     // tile (0, 0)
    tiles.Add(TRect{9, 9, 10, 17});   // tiles (1, 1) and (1, 2)
    tiles.Add(TRect{-5, 17, 40, 40}); // tiles (0..2, 2), clipped
    tiles.Add(TRect{30, 30, 40, 40}); // outside: nothing
    EXPECT_EQ(tiles.Rects(), (std::vector<TRect>{{0, 0, 8, 8}, {8, 8, 16, 16}, {0, 16, 20, 20}}));
    TDirtyTiles other(20, 20);
    other.Add(TRect{8, 0, 9, 1});
    tiles.Add(other);
    EXPECT_EQ(tiles.Rects().front(), (TRect{0, 0, 16, 8})) << "the runs of a row join";
    tiles.AddAll();
    EXPECT_TRUE(tiles.All());
    EXPECT_EQ(tiles.Rects(), (std::vector<TRect>{{0, 0, 20, 20}}));
    tiles.Clear();
    EXPECT_TRUE(tiles.Rects().empty());
}

// The screen after each present, as a display that updates only the tiles it is given.
class TScreenModel {
public:
    explicit TScreenModel(const TSurface& visible)
        : Width(visible.Width()), Pixels(static_cast<std::size_t>(visible.Width()) *
                                         static_cast<std::size_t>(visible.Height())) {}

    void Show(TSurface& visible) {
        for (const TRect& r : visible.TakeChangesToShow().Rects()) {
            for (std::int32_t y = r.Top; y < r.Bottom; ++y) {
                for (std::int32_t x = r.Left; x < r.Right; ++x) {
                    Pixels[static_cast<std::size_t>(y * Width + x)] = visible.PixelAt(x, y);
                }
            }
        }
    }

    bool Shows(const TSurface& visible) const {
        for (std::size_t i = 0; i < Pixels.size(); ++i) {
            if (Pixels[i] != visible.Pixels()[i]) {
                return false;
            }
        }
        return true;
    }

private:
    std::int32_t Width;
    std::vector<std::uint8_t> Pixels;
};

// Random sprites drawn, restored and flipped, and writes straight onto the visible surface:
// after every present the screen must show the visible surface exactly.
TEST(DirtyTiles, AFlipChainShownTileByTileLeavesNothingStale) {
    constexpr std::int32_t W = 64, H = 48;
    auto front = std::make_unique<TSurface>(W, H);
    front->AttachBackBuffer(std::make_unique<TSurface>(W, H), nullptr);
    TSurface& back = *front->GetAttachedSurface();
    TSurface sprite(5, 4);
    sprite.ColorFill(TRect{0, 0, 5, 4}, 7);
    sprite.ColorFill(TRect{1, 1, 3, 2}, 0);
    sprite.SetColorKey(0);
    TScreenModel screen(*front);
    std::mt19937 random(12345);
    std::uniform_int_distribution<std::int32_t> at(-6, 66), colour(1, 200), what(0, 9);
    for (int present = 0; present < 2000; ++present) {
        for (int write = what(random) % 4; write >= 0; --write) {
            const std::int32_t x = at(random), y = at(random);
            switch (what(random)) {
            case 0:
                back.ColorFill(TRect{x, y, x + what(random) * 3, y + what(random)},
                               static_cast<std::uint8_t>(colour(random)));
                break;
            case 1:
                // Straight onto the visible surface, as the level intro draws.
                front->ColorFill(TRect{x, y, x + 4, y + 4},
                                 static_cast<std::uint8_t>(colour(random)));
                screen.Show(*front);
                ASSERT_TRUE(screen.Shows(*front)) << "after a write to the visible surface";
                break;
            default:
                back.BltFast(x, y, sprite, TRect{0, 0, 5, 4},
                             BltFastWait | (what(random) < 5 ? BltFastSrcColorKey : 0));
            }
        }
        front->Flip();
        if (what(random) == 0) {
            // A flip the display missed.
            front->Flip();
        }
        screen.Show(*front);
        ASSERT_TRUE(screen.Shows(*front)) << "after present " << present;
    }
}

// A sprite crossing a still screen, restored and redrawn on the back buffer each frame as the
// game draws: every present updates only the tiles around the sprite, never the screen whole.
TEST(DirtyTiles, AFlipShowsOnlyWhereThePictureChanged) {
    constexpr std::int32_t W = 640, H = 480, Size = 16;
    auto front = std::make_unique<TSurface>(W, H);
    front->AttachBackBuffer(std::make_unique<TSurface>(W, H), nullptr);
    TSurface& back = *front->GetAttachedSurface();
    TSurface background(W, H);
    for (std::int32_t y = 0; y < H; y += 4) {
        background.ColorFill(TRect{0, y, W, y + 2}, static_cast<std::uint8_t>(y % 200 + 1));
    }
    TSurface sprite(Size, Size);
    sprite.ColorFill(TRect{0, 0, Size, Size}, 250);
    for (TSurface* surface : {front.get(), &back}) {
        surface->BltFast(0, 0, background, TRect{0, 0, W, H}, BltFastWait);
    }
    front->TakeChangesToShow();
    // The back buffer holds the frame before last: the sprite is restored where it was then.
    std::int32_t drawnBack = 0, drawnFront = 0;
    for (std::int32_t x = 3; x + Size < W; x += 5) {
        back.BltFast(drawnBack, 100, background,
                     TRect{drawnBack, 100, drawnBack + Size, 100 + Size}, BltFastWait);
        back.BltFast(x, 100, sprite, TRect{0, 0, Size, Size}, BltFastWait);
        drawnBack = std::exchange(drawnFront, x);
        front->Flip();
        const TRect around{drawnBack - 8, 100 - 8, x + Size + 8, 100 + Size + 8};
        for (const TRect& r : front->TakeChangesToShow().Rects()) {
            TRect inside;
            ASSERT_TRUE(IntersectRect(inside, r, around) && inside == r)
                << "an update at (" << r.Left << ", " << r.Top << ")-(" << r.Right << ", "
                << r.Bottom << ") with the sprite at x " << x;
        }
        ASSERT_FALSE(front->HasUnshownChanges());
    }
}

TEST(PaletteExpand, ExpandScaledWritesEachPixelAsABlockOfTheFactor) {
    // 3 x 2 picture; its bottom right 2 x 1 at factor 3 into a 7-pixel-wide target.
    const std::vector<std::uint8_t> picture{1, 2, 3, 4, 5, 6};
    std::vector<std::uint32_t> lut(256);
    for (std::uint32_t i = 0; i < 256; ++i) {
        lut[i] = 100 + i;
    }
    std::vector<std::uint32_t> out(7 * 4, 0);
    ExpandScaled(picture.data(), 3, out.data(), 7, 1, 1, 3, 2, 3, lut.data());
    const std::vector<std::uint32_t> row{105, 105, 105, 106, 106, 106, 0};
    for (int line = 0; line < 3; ++line) {
        EXPECT_EQ(std::vector<std::uint32_t>(out.begin() + line * 7, out.begin() + line * 7 + 7),
                  row)
            << "line " << line;
    }
    EXPECT_EQ(std::vector<std::uint32_t>(out.begin() + 21, out.end()),
              std::vector<std::uint32_t>(7, 0))
        << "nothing past the block";
}

} // namespace
