/*
 * Runs pairs of small sprites through the collision check, by rectangles alone or by opaque
 * pixels. Each case in the table is asked in both orders, then again with positions passed in by
 * the caller, and all three answers must agree. A second test shows that the answer follows the
 * sprites' current image pixels and that asking leaves the sprites as they were.
 */
#include "engine/KaSprite2.h"

#include "EngineFixture.h"

#include <gtest/gtest.h>

#include <climits>

namespace engine_test {

// A '.' in Picture is index 0, so it is transparent only when Key is 0. NoColorKey makes every
// pixel opaque.
struct TSide {
    std::vector<std::string> Picture;
    std::uint32_t Key;
    std::int32_t X, Y;
};

struct TCollisionCase {
    const char* Name;
    TSide A, B;
    // When false, overlapping rectangles are enough. When true, some place must be opaque in both
    // sprites.
    bool Exact;
    bool Collides;
};

const std::vector<std::string> Solid4 = {"1111", "1111", "1111", "1111"};
const std::vector<std::string> Clear4 = {"....", "....", "....", "...."};

// Right and bottom edges are exclusive: a 4-pixel sprite at 0 covers 0 to 3, so one at 4 only
// touches it, while one at 3, 3 shares a single pixel. In LastPixelOfTheOverlap, B's pixel at
// column 2, row 2 lands on 3 + 2, 1 + 2 = 5, 3, where A's is. In FarEndsDoNotWrap, INT_MAX - 1 + 4
// wrapped to 32 bits would be INT_MIN + 2 and give a false hit.
const TCollisionCase CollisionCases[] = {
    {"SharedRightEdge", {Solid4, 0, 0, 0}, {Solid4, 0, 4, 0}, false, false},
    {"SharedBottomEdge", {Solid4, 0, 0, 0}, {Solid4, 0, 0, 4}, true, false},
    {"Apart", {Solid4, 0, 0, 0}, {Solid4, 0, 10, -10}, false, false},
    {"OneOpaquePixelOverlaps", {Solid4, 0, 0, 0}, {Solid4, 0, 3, 3}, true, true},
    {"ZeroWidth", {{"", "", ""}, NoColorKey, 1, 1}, {Solid4, NoColorKey, 0, 0}, false, false},
    {"RectanglesOnlyIgnoreTransparency", {Clear4, 0, 0, 0}, {Clear4, 0, 2, 2}, false, true},
    {"TransparentOverlapExact", {Clear4, 0, 0, 0}, {Clear4, 0, 2, 2}, true, false},
    {"NoKeyCollidesOnOverlap", {Clear4, NoColorKey, 0, 0}, {Clear4, NoColorKey, 3, 3}, true, true},
    {"KeyPastTheIndicesIsOpaque", {Clear4, 0x100, 0, 0}, {Solid4, 0, 3, 3}, true, true},
    {"KeyedPixelCannotCollide", {{"11", "15"}, 5, 0, 0}, {Solid4, 0, 1, 1}, true, false},
    {"KeyIsTheSpritesOwn", {{"11", "15"}, 1, 0, 0}, {{"11", "15"}, 5, 1, 1}, true, true},
    {"OpaqueAtDifferentPlaces", {{"1.", ".."}, 0, 0, 0}, {{"..", ".1"}, 0, 0, 0}, true, false},
    {"OpaqueAtTheSamePlace", {{"..", ".1"}, 0, 0, 0}, {{"..", ".1"}, 0, 0, 0}, true, true},
    // Different widths give different pitches; only the last pixel of the overlap meets.
    {"LastPixelOfTheOverlap",
     {{"......", "......", "......", ".....1"}, 0, 0, 0},
     {{"...", "...", "..1", "..."}, 0, 3, 1},
     true,
     true},
    {"NearMissAcrossRows",
     {{"......", "......", ".....1", "....1."}, 0, 0, 0},
     {{"...", "...", "..1", "..."}, 0, 3, 1},
     true,
     false},
    {"PastTheInt32End", {Solid4, 0, INT_MAX - 1, 0}, {Solid4, 0, INT_MAX - 2, 1}, true, true},
    {"FarEndsDoNotWrap",
     {Solid4, 0, INT_MAX - 1, INT_MAX - 1},
     {Solid4, 0, INT_MIN, INT_MIN},
     false,
     false},
    {"BelowTheInt32Start",
     {Solid4, 0, INT_MIN, INT_MIN},
     {Solid4, 0, INT_MIN + 3, INT_MIN + 3},
     true,
     true},
};

class SpriteCollision : public TEngineFixture {
protected:
    std::unique_ptr<TKaSprite> Make(const TSide& side) {
        return MakeSprite(side.Picture, side.Key, side.X, side.Y);
    }
};

TEST_F(SpriteCollision, CasesGiveTheSameAnswerEitherWay) {
    for (const TCollisionCase& c : CollisionCases) {
        SCOPED_TRACE(c.Name);
        auto a = Make(c.A);
        auto b = Make(c.B);
        // The leading :: is needed because the fixture class has the function's name and hides it
        // here.
        EXPECT_EQ(::SpriteCollision(*a, *b, c.Exact), c.Collides) << "a against b";
        EXPECT_EQ(::SpriteCollision(*b, *a, c.Exact), c.Collides) << "b against a";
        // Placed by the caller, as the autopilot looks ahead: X and Y play no part.
        a->MoveTo(7, -7);
        // The sprites are now 14 pixels apart each way, too far to touch, so using X and Y would
        // fail the colliding cases.
        b->MoveTo(-7, 7);
        EXPECT_EQ(SpriteCollisionAt(*a, c.A.X, c.A.Y, *b, c.B.X, c.B.Y, c.Exact), c.Collides)
            << "placed by the caller";
    }
}

TEST_F(SpriteCollision, ReadsThePicturesNotTheScreenAndChangesNothing) {
    auto a = MakeSprite({"1.", ".."}, 0, 5, 5);
    auto b = MakeSprite({"2.", ".."}, 0, 5, 5);
    auto target = MakeSurface(9);
    a->Draw(*target);
    EXPECT_TRUE(::SpriteCollision(*a, *b, true));
    // Index 0 is b's key, so b has no opaque pixel left, though the target still holds what a
    // drew.
    b->Image->MutablePixels()[0] = 0;
    EXPECT_FALSE(::SpriteCollision(*a, *b, true));
    EXPECT_EQ(PixelsOf(*a->Image), (TPixels{1, 0, 0, 0}));
    // The one save comes from the Draw above; the collision checks must not add another.
    EXPECT_EQ(a->SavedCount, 1);
    EXPECT_EQ(a->X, 5);
}

} // namespace engine_test
