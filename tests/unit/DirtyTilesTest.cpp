// The tiles where a picture changed, and the promise that the software path's way of
// showing only those of a flip chain leaves the screen exactly as the visible surface.

#include "platform/DirtyTiles.h"
#include "platform/Surface.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <utility>
#include <vector>

namespace {

TEST(DirtyTiles, RectanglesCoverEveryMarkedTileJoinedDownwardsAndClipped) {
    TDirtyTiles tiles(20, 20);
    EXPECT_TRUE(tiles.Empty());
    tiles.Add(TRect{1, 1, 3, 3});     // tile (0, 0)
    tiles.Add(TRect{9, 9, 10, 17});   // tiles (1, 1) and (1, 2)
    tiles.Add(TRect{-5, 17, 40, 40}); // tiles (0..2, 2), clipped
    tiles.Add(TRect{30, 30, 40, 40}); // outside: nothing
    EXPECT_EQ(tiles.Rects(), (std::vector<TRect>{{0, 0, 8, 8}, {8, 8, 16, 16}, {0, 16, 20, 20}}));
    tiles.Add(TRect{8, 0, 9, 1});
    EXPECT_EQ(tiles.Rects().front(), (TRect{0, 0, 16, 8})) << "the runs of a row join";
    tiles.AddAll();
    EXPECT_TRUE(tiles.All());
    EXPECT_EQ(tiles.Rects(), (std::vector<TRect>{{0, 0, 20, 20}}));
    tiles.Clear();
    EXPECT_TRUE(tiles.Rects().empty());
}

// The screen after each present, as the software path shows it: the tiles where the picture
// differs from the copy of what was sent, and only those, are updated.
class TScreenModel {
public:
    explicit TScreenModel(const TSurface& visible)
        : Width(visible.Width()), Tiles(visible.Width(), visible.Height()),
          Sent(static_cast<std::size_t>(visible.Width()) *
               static_cast<std::size_t>(visible.Height())),
          Pixels(Sent.size()) {}

    // The rectangles updated.
    std::vector<TRect> Show(const TSurface& visible) {
        Tiles.Clear();
        Tiles.TakeDifferences(visible.Pixels(), Sent.data());
        const std::vector<TRect> rects = Tiles.Rects();
        for (const TRect& r : rects) {
            for (std::int32_t y = r.Top; y < r.Bottom; ++y) {
                for (std::int32_t x = r.Left; x < r.Right; ++x) {
                    Pixels[static_cast<std::size_t>(y * Width + x)] = visible.PixelAt(x, y);
                }
            }
        }
        return rects;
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
    TDirtyTiles Tiles;
    std::vector<std::uint8_t> Sent;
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
    TScreenModel screen(*front);
    screen.Show(*front);
    // The back buffer holds the frame before last: the sprite is restored where it was then.
    std::int32_t drawnBack = 0, drawnFront = 0;
    for (std::int32_t x = 3; x + Size < W; x += 5) {
        back.BltFast(drawnBack, 100, background,
                     TRect{drawnBack, 100, drawnBack + Size, 100 + Size}, BltFastWait);
        back.BltFast(x, 100, sprite, TRect{0, 0, Size, Size}, BltFastWait);
        drawnBack = std::exchange(drawnFront, x);
        front->Flip();
        const TRect around{drawnBack - 8, 100 - 8, x + Size + 8, 100 + Size + 8};
        for (const TRect& r : screen.Show(*front)) {
            TRect inside;
            ASSERT_TRUE(IntersectRect(inside, r, around) && inside == r)
                << "an update at (" << r.Left << ", " << r.Top << ")-(" << r.Right << ", "
                << r.Bottom << ") with the sprite at x " << x;
        }
        ASSERT_TRUE(screen.Show(*front).empty()) << "once shown, nothing is left to show";
    }
}

} // namespace
