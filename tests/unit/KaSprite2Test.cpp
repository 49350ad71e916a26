/*
 * Checks a sprite that saves the background under itself, paints its picture and later puts the
 * background back. Expected screens come from a separate reference painter working on plain pixel
 * vectors, so the sprite's own clipping and colour keys are not used to judge themselves. Much
 * turns on the two save slots: Draw fills them, Restore empties the oldest first, and resizing or
 * loading a picture discards them. Positions at the ends of the int32 range recur to catch
 * overflow in edge arithmetic.
 */
#include "engine/KaSprite2.h"
#include "platform/Errors.h"

#include "EngineFixture.h"
#include "ThrowsNaming.h"

#include <gtest/gtest.h>

#include <climits>
#include <utility>

namespace engine_test {

// 4 x 3 with index 0 at the corners, which a key of 0 makes transparent.
const std::vector<std::string> Picture = {".12.", "3456", ".78."};
// Picture row by row as palette indices, with 0 for each dot. The reference painter uses this
// copy, so the two must be changed together.
const TPixels PicturePixels = {0, 1, 2, 0, 3, 4, 5, 6, 0, 7, 8, 0};

// The fixture has the same name as the class under test, so tests in this namespace write
// ::TKaSprite when they mean the class.
class TKaSprite : public TEngineFixture {
protected:
    // The screen's pixels with Picture painted at (x, y).
    TPixels WithPicture(const TSurface& screen, std::int64_t x, std::int64_t y,
                        std::uint32_t key) const {
        // Works on a copy of the pixels, so asking for the expected image leaves the surface
        // itself unchanged.
        TPixels pixels = PixelsOf(screen);
        PaintReference(pixels, screen.Width(), screen.Height(), PicturePixels, 4, 3, x, y, key);
        return pixels;
    }
};

// Two buffers take turns, so a background saved in one frame is due back one flip later. Frame 1
// draws into buffer A and frame 2 into B, and the flip of frame 2 makes A the back buffer again.
// Restore must then use the save of frame 1, the older of the two, and keep the one for B.
TEST_F(TKaSprite, MovedEveryFrameBothBuffersAreCleanAfterEachRestore) {
    auto front = DirectDraw.CreateFlipChain();
    TSurface& back = *front->GetAttachedSurface();
    auto background = DirectDraw.CreateSurface(ScreenWidth, ScreenHeight);
    FillPattern(*background);
    const TRect whole{0, 0, ScreenWidth, ScreenHeight};
    front->BltFast(0, 0, *background, whole, BltFastWait);
    back.BltFast(0, 0, *background, whole, BltFastWait);
    auto sprite = MakeSprite(Picture, 0);

    // Overlapping steps, every edge, wholly outside and back.
    const std::vector<std::pair<std::int32_t, std::int32_t>> path = {
        {3, 4},   {5, 5},  {6, 5},       {-2, 10}, {30, 20}, {29, 22},     {40, 40},
        {10, -1}, {11, 0}, {INT_MIN, 3}, {12, 12}, {13, 13}, {INT_MAX, 0}, {0, 0}};
    for (std::size_t frame = 0; frame < path.size(); ++frame) {
        const auto [x, y] = path[frame];
        sprite->MoveTo(x, y);
        sprite->Draw(back);
        // From the second frame on, the save of the frame before is still waiting when the new one
        // is made, so both slots are in use.
        EXPECT_EQ(sprite->SavedCount, frame == 0 ? 1 : 2) << "frame " << frame + 1;
        front->Flip();
        EXPECT_EQ(PixelsOf(*front), WithPicture(*background, x, y, 0)) << "frame " << frame + 1;
        // The back buffer after the first Flip never carried the sprite.
        if (frame > 0) {
            sprite->Restore(back);
        }
        EXPECT_EQ(PixelsOf(back), PixelsOf(*background)) << "frame " << frame + 1;
        EXPECT_EQ(sprite->SavedCount, 1) << "frame " << frame + 1;
    }
}

struct TClipCase {
    std::int32_t X, Y;
    // X and Y are the position raised to at least 0, and W and H count the columns and rows that
    // remain.
    TSaveRect Saved; // the part inside the 32 x 24 clip rectangle
};

// At (-2, 5) the picture covers columns -2 to 1, of which 0 and 1 are visible, giving {0, 5, 2,
// 3}. Outside on one axis, that size becomes 0 and the other keeps its value. A position past the
// right or bottom edge is not pulled back, so X stays 32 or INT_MAX with a width of 0.
const TClipCase ClipCases[] = {
    {5, 5, {5, 5, 4, 3}},
    {-2, 5, {0, 5, 2, 3}},
    {5, -1, {5, 0, 4, 2}},
    {30, 5, {30, 5, 2, 3}},
    {5, 22, {5, 22, 4, 2}},
    {-3, -2, {0, 0, 1, 1}},
    {31, 23, {31, 23, 1, 1}},
    {-4, 5, {0, 5, 0, 3}},
    {32, 5, {32, 5, 0, 3}},
    {5, -3, {5, 0, 4, 0}},
    {5, 24, {5, 24, 4, 0}},
    {INT_MIN, INT_MIN, {0, 0, 0, 0}},
    {INT_MAX, INT_MAX, {INT_MAX, INT_MAX, 0, 0}},
    {INT_MIN, 5, {0, 5, 0, 3}},
    {5, INT_MAX, {5, INT_MAX, 4, 0}},
    {INT_MAX - 2, INT_MIN + 1, {INT_MAX - 2, 0, 0, 0}},
};

TEST_F(TKaSprite, DrawClipsToTheDisplayAndSavesJustTheVisiblePart) {
    for (const TClipCase& c : ClipCases) {
        SCOPED_TRACE(testing::Message() << "at " << c.X << ", " << c.Y);
        auto target = DirectDraw.CreateSurface(ScreenWidth, ScreenHeight);
        FillPattern(*target);
        const TPixels clean = PixelsOf(*target);
        // Without a key the zero corners are painted too, so every visible pixel of the rectangle
        // is tested.
        auto sprite = MakeSprite(Picture, NoColorKey, c.X, c.Y);

        // Must be computed before Draw, because it starts from the target's present pixels.
        const TPixels expected = WithPicture(*target, c.X, c.Y, NoColorKey);
        sprite->Draw(*target);
        EXPECT_EQ(PixelsOf(*target), expected);
        // A sprite wholly outside still takes a slot, with an empty rectangle, so draws and
        // restores stay paired.
        ASSERT_EQ(sprite->SavedCount, 1);
        EXPECT_EQ(sprite->SaveRect1.X, c.Saved.X);
        EXPECT_EQ(sprite->SaveRect1.Y, c.Saved.Y);
        EXPECT_EQ(sprite->SaveRect1.W, c.Saved.W);
        EXPECT_EQ(sprite->SaveRect1.H, c.Saved.H);

        sprite->Restore(*target);
        EXPECT_EQ(PixelsOf(*target), clean);
        EXPECT_EQ(sprite->SavedCount, 0);
    }
}

TEST_F(TKaSprite, AClipRectBeyondTheTargetStillWritesOnlyInsideIt) {
    const std::int32_t positions[] = {INT_MIN, -3, 30, INT_MAX - 1, INT_MAX};
    for (const std::int32_t x : positions) {
        for (const std::int32_t y : positions) {
            SCOPED_TRACE(testing::Message() << "at " << x << ", " << y);
            auto target = DirectDraw.CreateSurface(ScreenWidth, ScreenHeight);
            FillPattern(*target);
            const TPixels clean = PixelsOf(*target);
            auto sprite = MakeSprite(Picture, NoColorKey, x, y);
            // This rectangle excludes none of the tested positions, which leaves the clipping to
            // the target's own bounds. Its width, INT_MAX - INT_MIN, does not fit an int32.
            sprite->ClipRect = TRect{INT_MIN, INT_MIN, INT_MAX, INT_MAX};
            sprite->Draw(*target);
            TPixels expected = clean;
            PaintReference(expected, ScreenWidth, ScreenHeight, PicturePixels, 4, 3, x, y,
                           NoColorKey);
            EXPECT_EQ(PixelsOf(*target), expected);
            sprite->Restore(*target);
            EXPECT_EQ(PixelsOf(*target), clean);
        }
    }
}

// The target is refilled before each later draw, so each save carries its own value: 1 from (1,
// 1), 2 from (10, 2) and 3 from (20, 3). The third draw finds both slots taken and replaces the
// save of 1.
TEST_F(TKaSprite, ThreeDrawsKeepTheTwoNewestBackgrounds) {
    auto target = MakeSurface(1);
    auto sprite = MakeSprite(Picture, NoColorKey, 1, 1);
    sprite->Draw(*target);
    Fill(*target, 2);
    sprite->MoveTo(10, 2);
    sprite->Draw(*target);
    Fill(*target, 3);
    sprite->MoveTo(20, 3);
    sprite->Draw(*target);
    EXPECT_EQ(sprite->SavedCount, 2);

    // Restoring onto a surface of 9 shows exactly which area is written. The save of 2 covers
    // columns 10 to 13 and rows 2 to 4, so (14, 2) keeps its 9.
    auto blank = MakeSurface(9);
    sprite->Restore(*blank);
    EXPECT_EQ(sprite->SavedCount, 1);
    EXPECT_EQ(blank->PixelAt(1, 1), 9) << "the oldest background came back";
    EXPECT_EQ(blank->PixelAt(10, 2), 2);
    EXPECT_EQ(blank->PixelAt(13, 4), 2);
    EXPECT_EQ(blank->PixelAt(14, 2), 9);
    EXPECT_EQ(blank->PixelAt(20, 3), 9);

    sprite->Restore(*blank);
    EXPECT_EQ(sprite->SavedCount, 0);
    EXPECT_EQ(blank->PixelAt(20, 3), 3);
    EXPECT_EQ(blank->PixelAt(23, 5), 3);

    // With both slots empty, a further Restore must change neither the pixels nor the count.
    const TPixels before = PixelsOf(*blank);
    sprite->Restore(*blank);
    EXPECT_EQ(PixelsOf(*blank), before);
    EXPECT_EQ(sprite->SavedCount, 0);
}

TEST_F(TKaSprite, WithoutAPictureDrawDoesNothing) {
    auto target = MakeSurface(5);
    ::TKaSprite sprite(DirectDraw);
    sprite.MoveTo(2, 2);
    sprite.Draw(*target);
    sprite.Restore(*target);
    // The sprite has no surface to copy into, so this call must also return without effect.
    sprite.BlitFrom(0, 0, *target, TRect{0, 0, 4, 4}, BltFastWait);
    EXPECT_EQ(sprite.SavedCount, 0);
    EXPECT_EQ(PixelsOf(*target), TPixels(ScreenWidth * ScreenHeight, 5));
    EXPECT_EQ(sprite.ClipRect, (TRect{0, 0, ScreenWidth, ScreenHeight}));
}

TEST_F(TKaSprite, SaveUnderNearTheInt32EndsStaysInsideEverySurface) {
    auto target = MakeSurface(5);
    auto sprite = MakeSprite(Picture);
    // Unlike Draw, SaveUnder does not clip its rectangle to the display, so the width stays 4
    // although the right edge lies beyond INT_MAX. Both saves lie off the target, and the two
    // restores below therefore write nothing.
    sprite->SaveUnder(*target, INT_MAX - 1, INT_MAX - 1, 4, 3);
    sprite->SaveUnder(*target, INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    EXPECT_EQ(sprite->SaveRect1.W, 4);
    EXPECT_EQ(sprite->SaveRect2.W, 4) << "a save never exceeds the picture";
    EXPECT_EQ(sprite->SaveRect2.H, 3);
    sprite->Restore(*target);
    sprite->Restore(*target);
    EXPECT_EQ(PixelsOf(*target), TPixels(ScreenWidth * ScreenHeight, 5));
}

struct TKeyCase {
    const char* Name;
    std::vector<std::uint32_t> Keys; // set in this order
    TPixels Drawn;                   // the row drawn over a background of 9
};

// The sprite's row is 0, 5, 7, 5, and a 9 marks where the background shows through. A new key
// replaces the old one, so after 5 and then 7 the fives are drawn again. The low byte of 0x105 is
// 5, yet it must match no pixel, so the key may not be cut to 8 bits.
const TKeyCase KeyCases[] = {
    {"NoKey", {NoColorKey}, {0, 5, 7, 5}},  {"KeyFive", {5}, {0, 9, 7, 9}},
    {"KeyZero", {0}, {9, 5, 7, 5}},         {"KeyThenNone", {5, NoColorKey}, {0, 5, 7, 5}},
    {"KeyThenOther", {5, 7}, {0, 5, 9, 5}}, {"PastTheIndices", {5, 0x105}, {0, 5, 7, 5}},
};

TEST_F(TKaSprite, TheColourKeyMakesItsPixelsTransparent) {
    for (const TKeyCase& c : KeyCases) {
        SCOPED_TRACE(c.Name);
        auto target = MakeSurface(9);
        auto sprite = MakeSprite({".575"}, NoColorKey, 2, 1);
        for (const std::uint32_t key : c.Keys) {
            sprite->SetColorKey(key);
        }
        EXPECT_EQ(sprite->ColorKey, c.Keys.back());
        sprite->Draw(*target);
        const TPixels all = PixelsOf(*target);
        // The sprite is at (2, 1), so its four pixels start one full row plus two columns into the
        // screen.
        EXPECT_EQ(TPixels(all.begin() + ScreenWidth + 2, all.begin() + ScreenWidth + 6), c.Drawn);
    }
}

struct TClearCase {
    const char* Name;
    std::uint32_t Key;
    TRect Rect;
    TPixels Picture; // 4 x 2 after ClearRect
};

// Right and bottom edges are exclusive: {1, 0, 3, 1} clears columns 1 and 2 of row 0. {-5, 1, 2,
// 50} is cut to columns 0 and 1 of row 1.
const TClearCase ClearCases[] = {
    {"NoKeyFillsWithZero", NoColorKey, {1, 0, 3, 1}, {1, 0, 0, 4, 5, 6, 7, 8}},
    {"KeyFillsWithTheKey", 6, {1, 0, 3, 1}, {1, 6, 6, 4, 5, 6, 7, 8}},
    {"ClippedToThePicture", 9, {-5, 1, 2, 50}, {1, 2, 3, 4, 9, 9, 7, 8}},
    {"WhollyOutside", 9, {INT_MIN, 0, -1, INT_MAX}, {1, 2, 3, 4, 5, 6, 7, 8}},
};

TEST_F(TKaSprite, ClearRectFillsWithTheKeyOrZero) {
    for (const TClearCase& c : ClearCases) {
        SCOPED_TRACE(c.Name);
        auto sprite = MakeSprite({"1234", "5678"}, c.Key);
        sprite->ClearRect(c.Rect);
        EXPECT_EQ(PixelsOf(*sprite->Image), c.Picture);
    }
}

TEST_F(TKaSprite, ACloneIsAnIndependentCopy) {
    auto original = MakeSprite(Picture, 0, 6, 7);
    auto target = MakeSurface(9);
    original->Draw(*target);
    auto clone = original->Clone();

    EXPECT_EQ(clone->Width, 4);
    EXPECT_EQ(clone->Height, 3);
    EXPECT_EQ(clone->X, 6);
    EXPECT_EQ(clone->Y, 7);
    EXPECT_EQ(clone->ColorKey, 0u);
    // The original holds one save at this point. The clone starts with none, as it has not been
    // drawn on any surface.
    EXPECT_EQ(clone->SavedCount, 0);
    EXPECT_EQ(clone->DirectDraw, &DirectDraw);
    EXPECT_EQ(PixelsOf(*clone->Image), PicturePixels);
    EXPECT_NE(clone->Image.get(), original->Image.get());

    // Changes the original's pixels and its key, so a clone sharing either one would draw
    // differently below.
    original->Image->MutablePixels()[1] = 77;
    original->SetColorKey(NoColorKey);
    EXPECT_EQ(PixelsOf(*clone->Image), PicturePixels);
    auto other = MakeSurface(9);
    clone->Draw(*other);
    EXPECT_EQ(PixelsOf(*other), WithPicture(*MakeSurface(9), 6, 7, 0)) << "keyed like the original";
    EXPECT_EQ(original->SavedCount, 1);
    EXPECT_EQ(clone->SavedCount, 1);
}

TEST_F(TKaSprite, SetSizeGivesNewSurfacesAndEmptiesTheSlots) {
    auto sprite = MakeSprite(Picture, 0, 3, 4);
    auto target = MakeSurface(9);
    sprite->Draw(*target);
    // The second draw fills the second slot, so SetSize has both to empty.
    sprite->Draw(*target);
    sprite->SetSize(5, 2);
    EXPECT_EQ(sprite->SavedCount, 0);
    EXPECT_EQ(sprite->Width, 5);
    EXPECT_EQ(sprite->Height, 2);
    // The save surfaces take the picture's new size, since each must hold the background under a
    // whole picture.
    for (const TSurface* surface :
         {sprite->Image.get(), sprite->Save1.get(), sprite->Save2.get()}) {
        EXPECT_EQ(surface->Width(), 5);
        EXPECT_EQ(surface->Height(), 2);
    }
    EXPECT_EQ(sprite->X, 3);
    EXPECT_EQ(sprite->ColorKey, 0u);
    // The old picture is still on the target, but its saved background went with the resize, so
    // Restore has nothing to put back.
    const TPixels before = PixelsOf(*target);
    sprite->Restore(*target);
    EXPECT_EQ(PixelsOf(*target), before);

    // Negative sizes become 0, and a sprite without area draws nothing.
    sprite->SetSize(-3, INT_MIN);
    EXPECT_EQ(sprite->Width, 0);
    EXPECT_EQ(sprite->Height, 0);
    sprite->Draw(*target);
    EXPECT_EQ(PixelsOf(*target), before);
}

TEST_F(TKaSprite, BlitFromCopiesIntoThePicture) {
    auto sprite = MakeSprite({"1111", "1111"});
    auto source = MakeSprite({"2345", "6.78"}, 0);
    // Takes 6, 0, 7 from the source's second row to column 1. The source's key is 0, so the middle
    // pixel leaves the 1 beneath it and the row becomes 1, 6, 1, 7.
    sprite->BlitFrom(1, 0, *source->Image, TRect{0, 1, 3, 2}, BltFastWait | BltFastSrcColorKey);
    EXPECT_EQ(PixelsOf(*sprite->Image), (TPixels{1, 6, 1, 7, 1, 1, 1, 1}));
    // Starting at column -1 drops the leading 2, so 3, 4, 5 land in columns 0 to 2 and the last
    // pixel keeps its 1.
    sprite->BlitFrom(-1, 1, *source->Image, TRect{0, 0, 4, 1}, BltFastWait);
    EXPECT_EQ(PixelsOf(*sprite->Image), (TPixels{1, 6, 1, 7, 3, 4, 5, 1}));
}

TEST_F(TKaSprite, LoadFromFileTakesThePictureAndItsSize) {
    // BMP rows are padded to a multiple of 4 bytes. With a width of 3, padding taken for a pixel
    // would shift the second row.
    const std::string path =
        WriteFile("Picture.bmp", MakeBmp({8,
                                          3,
                                          2,
                                          false,
                                          false,
                                          {{0, 0, 0, 0}, {9, 9, 9, 0}, {1, 2, 3, 0}},
                                          {1, 2, 0, 2, 1, 1}}));
    auto sprite = MakeSprite(Picture, 0, 5, 6);
    auto target = MakeSurface(9);
    // Leaves one save behind, which must be gone after loading because it belongs to a picture of
    // another size.
    sprite->Draw(*target);
    sprite->LoadFromFile(path);
    EXPECT_EQ(sprite->Width, 3);
    EXPECT_EQ(sprite->Height, 2);
    EXPECT_EQ(PixelsOf(*sprite->Image), (TPixels{1, 2, 0, 2, 1, 1}));
    EXPECT_EQ(sprite->Save1->Width(), 3);
    EXPECT_EQ(sprite->Save2->Height(), 2);
    EXPECT_EQ(sprite->SavedCount, 0);
    EXPECT_EQ(sprite->X, 5);
    EXPECT_EQ(sprite->Y, 6);
    EXPECT_EQ(sprite->ColorKey, 0u);
}

TEST_F(TKaSprite, AFileThatIsNoBitmapRaisesAndKeepsTheOldPicture) {
    auto sprite = MakeSprite(Picture, 0, 5, 6);
    auto target = MakeSurface(9);
    sprite->Draw(*target);
    // Kept for comparison by address, to show that a failed load does not even swap the surface
    // for an equal one.
    const TSurface* image = sprite->Image.get();

    const std::string missing = TempPath("Missing.bmp");
    EXPECT_TRUE(ThrowsNaming<EFOpenError>([&] { sprite->LoadFromFile(missing); }, "Missing.bmp"));
    // Begins with the BM signature but ends inside the file header, so the failure is one of
    // content and not of opening.
    const std::string corrupt = WriteFile("Short.bmp", {'B', 'M', 0, 0});
    EXPECT_TRUE(ThrowsNaming<EInvalidGraphic>([&] { sprite->LoadFromFile(corrupt); }, "Short.bmp"));

    EXPECT_EQ(sprite->Image.get(), image);
    EXPECT_EQ(PixelsOf(*sprite->Image), PicturePixels);
    EXPECT_EQ(sprite->Width, 4);
    EXPECT_EQ(sprite->Height, 3);
    EXPECT_EQ(sprite->SavedCount, 1);
    // The save made before the failed loads must still work, so the sprite can be taken off the
    // screen as usual.
    sprite->Restore(*target);
    EXPECT_EQ(PixelsOf(*target), TPixels(ScreenWidth * ScreenHeight, 9));
}

} // namespace engine_test
