/*
 * Checks a list of sprites drawn, flipped and restored frame by frame on two alternating buffers.
 * Each frame sets positions and flags on the items, calls DrawAll on the back buffer, flips, and
 * then calls RestoreAll on the buffer that has just come to the back. Visible decides whether an
 * item is painted, and Restorable whether its oldest save is put back in that frame. The results
 * are compared with a reference painter or with ComposeFrame, which builds the whole picture
 * afresh from the background.
 */
#include "engine/Composition.h"
#include "engine/KaSprite2.h"

#include "EngineFixture.h"

#include <gtest/gtest.h>

#include <random>

namespace engine_test {

const std::vector<std::string> Wings = {"1..1", "2222", ".33."};
// Wings row by row, with dots as 0, which a key of 0 makes transparent. Body has the same 4 x 3
// size, so one reference call serves both.
const TPixels WingsPixels = {1, 0, 0, 1, 2, 2, 2, 2, 0, 3, 3, 0};
const std::vector<std::string> Body = {".44.", "5..5", "6666"};
const TPixels BodyPixels = {0, 4, 4, 0, 5, 0, 0, 5, 6, 6, 6, 6};

// Shares its name with the class under test, so the tests write ::TKaSpriteList for the class.
class TKaSpriteList : public TEngineFixture {
protected:
    // Both buffers of a flip chain and a separate copy show the same background.
    void MakeScreen(std::int32_t width, std::int32_t height, std::uint32_t seed) {
        // The flip chain is created without a size, so width and height must be those of the
        // current display mode.
        Front = DirectDraw.CreateFlipChain();
        Back = Front->GetAttachedSurface();
        Background = DirectDraw.CreateSurface(width, height);
        FillPattern(*Background, seed);
        const TRect whole{0, 0, width, height};
        Front->BltFast(0, 0, *Background, whole, BltFastWait);
        Back->BltFast(0, 0, *Background, whole, BltFastWait);
    }

    std::unique_ptr<TSurface> Front;
    // Points into the chain owned by Front and must not outlive it. The pointer stays the same
    // across flips, while the pixels it shows change.
    TSurface* Back = nullptr;
    // Never drawn on after MakeScreen, so it serves as the clean picture for comparison.
    std::unique_ptr<TSurface> Background;
};

// Each picture is drawn in one buffer and cleaned up a frame later. Frame 1 draws odd into buffer
// A, and frame 2 draws even into B. After the second flip A is at the back again, and odd, now
// hidden but restorable, puts its background back there.
TEST_F(TKaSpriteList, APairShownOnAlternateFramesLeavesNoTrail) {
    MakeScreen(ScreenWidth, ScreenHeight, 0);
    ::TKaSpriteList list;
    TKaSpriteItem* odd = list.Add(MakeSprite(Wings, 0));
    TKaSpriteItem* even = list.Add(MakeSprite(Body, 0));
    const std::vector<std::pair<std::int32_t, std::int32_t>> path = {
        {2, 2}, {3, 2}, {4, 3}, {4, 4}, {-1, 10}, {30, 21}, {29, 22}, {10, 10}, {11, 11}};
    for (std::size_t i = 0; i < path.size(); ++i) {
        const std::size_t frame = i + 1;
        SCOPED_TRACE(testing::Message() << "frame " << frame);
        const bool oddFrame = frame % 2 == 1;
        TKaSpriteItem* shown = oddFrame ? odd : even;
        TKaSpriteItem* hidden = oddFrame ? even : odd;
        shown->Visible = true;
        // After the flip the shown item's picture is on the front buffer. Restoring it now would
        // write its save into the wrong buffer.
        shown->Restorable = false;
        hidden->Visible = false;
        hidden->Restorable = true;
        for (TKaSpriteItem* item : {odd, even}) {
            // The hidden item moves too, before its restore. The background must therefore go back
            // to where it was saved and not to the item's new position.
            item->X = path[i].first;
            item->Y = path[i].second;
        }

        list.DrawAll(*Back);
        Front->Flip();
        TPixels expected = PixelsOf(*Background);
        PaintReference(expected, ScreenWidth, ScreenHeight, oddFrame ? WingsPixels : BodyPixels, 4,
                       3, path[i].first, path[i].second, 0);
        EXPECT_EQ(PixelsOf(*Front), expected);

        list.RestoreAll(*Back);
        EXPECT_EQ(PixelsOf(*Back), PixelsOf(*Background));
        EXPECT_EQ(shown->DrawnCount, 1);
        EXPECT_EQ(hidden->DrawnCount, 0);
        EXPECT_EQ(shown->Sprite->SavedCount, 1);
        EXPECT_EQ(hidden->Sprite->SavedCount, 0);
    }
}

TEST_F(TKaSpriteList, AddTakesTheSpritesPositionAndTheDefaults) {
    ::TKaSpriteList list;
    auto loose = MakeSprite(Wings, 0, 3, 4);
    TKaSpriteItem* owned = list.Add(MakeSprite(Body, 0, -5, 7));
    // Passing a reference lends the sprite to the list, and the caller keeps ownership. Passing
    // the pointer, as above, hands it over.
    TKaSpriteItem* borrowed = list.Add(*loose);
    ASSERT_EQ(list.Items.size(), 2u);
    EXPECT_EQ(list.Items[0].get(), owned);
    EXPECT_EQ(list.Items[1].get(), borrowed);
    EXPECT_EQ(owned->X, -5);
    EXPECT_EQ(owned->Y, 7);
    EXPECT_TRUE(owned->OwnsSprite);
    EXPECT_EQ(owned->Sprite, owned->OwnedSprite.get());
    EXPECT_EQ(borrowed->Sprite, loose.get());
    EXPECT_FALSE(borrowed->OwnsSprite);
    for (const TKaSpriteItem* item : {owned, borrowed}) {
        EXPECT_EQ(item->DrawnCount, 0);
        EXPECT_TRUE(item->Visible);
        EXPECT_TRUE(item->Restorable);
    }
}

TEST_F(TKaSpriteList, AnEmptyListDrawsAndRestoresNothing) {
    auto target = MakeSurface(7);
    ::TKaSpriteList list;
    list.DrawAll(*target);
    list.RestoreAll(*target);
    EXPECT_EQ(PixelsOf(*target), TPixels(ScreenWidth * ScreenHeight, 7));
}

TEST_F(TKaSpriteList, AHiddenItemGetsItsPositionButIsNotDrawn) {
    auto target = MakeSurface(7);
    ::TKaSpriteList list;
    TKaSpriteItem* item = list.Add(MakeSprite(Wings, 0));
    item->Visible = false;
    item->X = 9;
    item->Y = -2;
    list.DrawAll(*target);
    // DrawAll copies the item's position to its sprite even when it skips the painting.
    EXPECT_EQ(item->Sprite->X, 9);
    EXPECT_EQ(item->Sprite->Y, -2);
    EXPECT_EQ(item->DrawnCount, 0);
    EXPECT_EQ(item->Sprite->SavedCount, 0);
    EXPECT_EQ(PixelsOf(*target), TPixels(ScreenWidth * ScreenHeight, 7));
}

// A sprite has two save slots, so after three draws only two backgrounds can be restored, and
// DrawnCount has to stop at the same number.
TEST_F(TKaSpriteList, DrawnCountStopsAtTwoAndNotRestorableKeepsIt) {
    auto target = MakeSurface(7);
    ::TKaSpriteList list;
    TKaSpriteItem* item = list.Add(MakeSprite(Wings, 0, 1, 1));
    for (int i = 0; i < 3; ++i) {
        list.DrawAll(*target);
    }
    EXPECT_EQ(item->DrawnCount, 2);
    EXPECT_EQ(item->Sprite->SavedCount, 2);

    // An item that is not restorable keeps its saves for a later frame, so neither the pixels nor
    // the count may change.
    item->Restorable = false;
    const TPixels drawn = PixelsOf(*target);
    list.RestoreAll(*target);
    EXPECT_EQ(item->DrawnCount, 2);
    EXPECT_EQ(PixelsOf(*target), drawn);

    item->Restorable = true;
    list.RestoreAll(*target);
    list.RestoreAll(*target);
    // One call more than there are saves: the count must stay at 0 and not go negative.
    list.RestoreAll(*target);
    EXPECT_EQ(item->DrawnCount, 0);
    EXPECT_EQ(item->Sprite->SavedCount, 0);
}

TEST_F(TKaSpriteList, RemoveFreesOnlyWhatTheItemOwns) {
    auto target = MakeSurface(7);
    auto loose = MakeSprite(Wings, 0, 1, 1);
    ::TKaSpriteList list;
    TKaSpriteItem* borrowed = list.Add(*loose);
    TKaSpriteItem* owned = list.Add(MakeSprite(Body, 0, 5, 5));
    TKaSpriteItem* last = list.Add(MakeSprite(Body, 0, 9, 9));

    list.Remove(borrowed);
    list.Remove(owned);
    // Removing null is allowed and changes nothing.
    list.Remove(nullptr);
    ASSERT_EQ(list.Items.size(), 1u);
    EXPECT_EQ(list.Items[0].get(), last);
    // The loose sprite still works: sanitizer builds catch a use after free here.
    loose->Draw(*target);
    EXPECT_EQ(target->PixelAt(1, 1), 1);
    list.Clear();
    EXPECT_TRUE(list.Items.empty());
}

TEST_F(TKaSpriteList, TheItemAddedFirstLiesOnTop) {
    auto target = MakeSurface(7);
    ::TKaSpriteList list;
    list.Add(MakeSprite({"11", "11"}, 0, 3, 3));
    list.Add(MakeSprite({"22", "22"}, 0, 4, 4));
    // Items are painted from the last to the first, so the first added covers the others. Both
    // squares include (4, 4), where the first one's 1 wins, while (5, 5) belongs to the second
    // alone.
    list.DrawAll(*target);
    EXPECT_EQ(target->PixelAt(3, 3), 1);
    EXPECT_EQ(target->PixelAt(4, 4), 1);
    EXPECT_EQ(target->PixelAt(5, 5), 2);

    // The fresh composition agrees and leaves every save slot as it was.
    auto background = MakeSurface(7);
    auto composed = MakeSurface(0);
    ComposeFrame(*composed, *background, list);
    EXPECT_EQ(PixelsOf(*composed), PixelsOf(*target));
    EXPECT_EQ(list.Items[0]->Sprite->SavedCount, 1);
    EXPECT_EQ(list.Items[1]->Sprite->SavedCount, 1);
}

// Sprites shown every frame and pairs on alternate frames, coming, moving and going at
// random: after every flip the screen is the background with the visible items on it.
TEST_F(TKaSpriteList, RandomFramesAlwaysShowAFreshComposition) {
    constexpr std::int32_t Width = 64, Height = 48;
    // Must come before MakeScreen, because the flip chain follows the display mode.
    Driver.HeadlessScreen().SetMode(TDisplayMode{Width, Height, 8});

    struct TActor {
        std::vector<TKaSpriteItem*> Items; // one, or a pair
        std::int32_t X = 0, Y = 0;
        // The frame in which the actor first appears, when only one buffer has received its
        // picture.
        int FirstFrame = 0;
        // Chooses which item of a pair appears on even frames, so that pairs do not all alternate
        // in step.
        int Parity = 0;
        int EndFrame = 0; // hidden from then on; removed after that frame's restore
    };

    for (const std::uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        // A fixed seed drives all the choices below, so a failing frame can be reached again by
        // running the same seed.
        std::mt19937 rng(seed);
        auto chance = [&](double p) { return std::bernoulli_distribution(p)(rng); };
        auto uniform = [&](int low, int high) {
            return std::uniform_int_distribution<int>(low, high)(rng);
        };
        auto randomSprite = [&] {
            const std::int32_t w = uniform(1, 12), h = uniform(1, 10);
            TPixels pixels(static_cast<std::size_t>(w) * h);
            for (std::uint8_t& pixel : pixels) {
                // About a third of the pixels are 0. They are holes in the sprites keyed with 0
                // and solid pixels in those without a key.
                pixel = chance(0.35) ? 0 : static_cast<std::uint8_t>(uniform(1, 255));
            }
            return MakeSprite(w, h, pixels, chance(0.8) ? 0 : NoColorKey);
        };

        MakeScreen(Width, Height, seed);
        auto composed = DirectDraw.CreateSurface(Width, Height);
        ::TKaSpriteList list;
        std::vector<TActor> actors;
        auto spawn = [&](int frame, bool pair) {
            TActor actor;
            // The starting point may lie beyond an edge, so some sprites begin clipped or out of
            // sight.
            actor.X = uniform(-10, Width);
            actor.Y = uniform(-10, Height);
            actor.FirstFrame = frame;
            actor.Parity = uniform(0, 1);
            actor.Items.push_back(list.Add(randomSprite()));
            if (pair) {
                actor.Items.push_back(list.Add(randomSprite()));
            }
            actors.push_back(actor);
        };
        // Every fourth actor is a pair, so the run starts with 18 single sprites and 6 pairs, or
        // 30 items.
        for (int i = 0; i < 24; ++i) {
            spawn(1, i % 4 == 0);
        }

        constexpr int Frames = 300;
        // The additional frame hides every actor, which lets the last saves be restored before the
        // final checks.
        for (int frame = 1; frame <= Frames + 1; ++frame) {
            const bool last = frame == Frames + 1;
            if (!last && actors.size() < 30 && chance(0.1)) {
                spawn(frame, chance(0.4));
            }
            for (TActor& actor : actors) {
                // An actor cannot end in its first frame, so it has been drawn at least once
                // before it goes.
                if (last || (actor.EndFrame == 0 && actor.FirstFrame < frame && chance(0.01))) {
                    actor.EndFrame = actor.EndFrame == 0 ? frame : actor.EndFrame;
                }
                // A rare jump tests distant moves. The usual small step makes the new place
                // overlap the old one, where a wrong save would show.
                if (chance(0.03)) {
                    actor.X = uniform(-20, Width + 20);
                    actor.Y = uniform(-20, Height + 20);
                } else {
                    // The limit of 30 beyond each edge exceeds the largest sprite, 12 x 10, so
                    // actors can leave the screen completely but stay near enough to return.
                    actor.X = std::clamp(actor.X + uniform(-5, 5), -30, Width + 30);
                    actor.Y = std::clamp(actor.Y + uniform(-5, 5), -30, Height + 30);
                }
                // A pair switches items every frame: with parity 0, frame 5 shows item 1 and frame
                // 6 shows item 0.
                const std::size_t shown = actor.Items.size() == 1
                                              ? 0
                                              : static_cast<std::size_t>(frame + actor.Parity) % 2;
                for (std::size_t k = 0; k < actor.Items.size(); ++k) {
                    TKaSpriteItem& item = *actor.Items[k];
                    item.X = actor.X;
                    item.Y = actor.Y;
                    if (actor.EndFrame != 0) {
                        // One hidden frame is enough to clean up. A single sprite drawn in frames
                        // 1 and 2 has its first save restored in frame 2, and if it ends in frame
                        // 3 the second is restored then, leaving none.
                        item.Visible = false;
                        item.Restorable = true;
                    } else if (actor.Items.size() == 1) {
                        item.Visible = true;
                        // After the first flip the back buffer has not yet carried this sprite.
                        // Restoring then would use up the save that the other buffer needs one
                        // frame later.
                        item.Restorable = frame != actor.FirstFrame;
                    } else {
                        item.Visible = k == shown;
                        item.Restorable = k != shown;
                    }
                }
            }

            list.DrawAll(*Back);
            Front->Flip();
            // Reads the positions and flags set for this frame, so it must run before ended items
            // are removed.
            ComposeFrame(*composed, *Background, list);
            ASSERT_EQ(PixelsOf(*Front), PixelsOf(*composed)) << "frame " << frame;
            list.RestoreAll(*Back);

            // Removal has to wait until after RestoreAll. An item removed sooner would take its
            // last save with it and leave its picture in the back buffer.
            std::erase_if(actors, [&](const TActor& actor) {
                if (actor.EndFrame != frame) {
                    return false;
                }
                for (TKaSpriteItem* item : actor.Items) {
                    list.Remove(item);
                }
                return true;
            });
        }
        EXPECT_TRUE(list.Items.empty());
        // The final frame painted nothing on a buffer already cleaned in the frame before, and its
        // restore cleaned the other one, so both must equal the background.
        EXPECT_EQ(PixelsOf(*Front), PixelsOf(*Background));
        EXPECT_EQ(PixelsOf(*Back), PixelsOf(*Background));
    }
}

} // namespace engine_test
