// The flies, the bird's flight under the keys, the beak and the droppings.

#include "GameFixture.h"

#include "platform/Random.h"
#include "platform/VirtualKeys.h"

#include <cmath>
#include <tuple>
#include <vector>

namespace {

// ---------------------------------------------------------------------------------------
// Flies

using TFlies = TGameFixture;

// The fly takes its random values from the application's generator, so setting the seed just
// before each construction makes a failing seed repeatable. Two hundred seeds give 800 multipliers
// to look at, and a single zero among them fails the test.
TEST_F(TFlies, MultipliersAreNeverZeroAndPhasesAreHundredths) {
    App.ShowMainForm();
    for (std::uint32_t seed = 1; seed <= 200; ++seed) {
        Application->RandomGenerator().SetSeed(seed);
        const TFly fly(TRect{10, 70, 630, 300}, 1.0);
        for (const std::int32_t m : {fly.FreqSinX, fly.FreqCosX, fly.FreqSinY, fly.FreqCosY}) {
            EXPECT_TRUE(m != 0 && m >= -50 && m <= 50) << m;
        }
        // A phase is a whole number of hundredths from 0.00 to 0.99. Multiplied by 100 it need not
        // come out whole in binary, for example 0.29 * 100 gives 28.999999999999996, so it is
        // compared with its rounded value under a tolerance.
        const double hundredths = fly.Phase * 100;
        EXPECT_NEAR(hundredths, std::round(hundredths), 1e-9);
        EXPECT_TRUE(fly.Phase >= 0 && fly.Phase <= 0.99);
    }
}

// Move writes the fly's place into its Item, so a bare item outside the game's sprite list is
// enough to follow the path. The upper limits are table columns of their own because they need not
// equal the box: for 0 to 5 the highest place allowed is 4, for 10 to 630 it is 630 itself.
TEST_F(TFlies, PathsStayInsideTheirBounds) {
    App.ShowMainForm();
    TKaSpriteItem item;
    struct TRow {
        TRect Bounds;
        std::int32_t MaxX, MaxY;
    };
    for (const TRow& row : {TRow{{10, 70, 630, 300}, 630, 300}, TRow{{0, 0, 5, 5}, 4, 4}}) {
        TFly fly(row.Bounds, 500.0);
        fly.Item = &item;
        // The extremes start far outside both boxes, so the first move replaces all four of them.
        std::int32_t minX = 1 << 30, maxX = -(1 << 30), minY = 1 << 30, maxY = -(1 << 30);
        for (int i = 0; i < 20000; ++i) {
            fly.Move();
            minX = std::min(minX, item.X);
            maxX = std::max(maxX, item.X);
            minY = std::min(minY, item.Y);
            maxY = std::max(maxY, item.Y);
        }
        EXPECT_GE(minX, row.Bounds.Left);
        EXPECT_LE(maxX, row.MaxX);
        EXPECT_GE(minY, row.Bounds.Top);
        EXPECT_LE(maxY, row.MaxY);
    }
}

// The values are set after StartPlaying and before the first frame, so that frame already places
// the flies by them. With phase and speed at zero a fly stands in the middle of its box: (10 +
// 630) / 2 = 320 and (70 + 300) / 2 = 185.
TEST_F(TFlies, AStillFlyStandsAtTheCentreAndPairsFlapByParity) {
    StartPlaying();
    for (std::int32_t k = 1; k <= 5; ++k) {
        Game->Flies1[k]->Phase = 0;
        Game->Flies1[k]->Speed = 0;
    }
    App.Idle();
    for (std::int32_t k = 1; k <= 5; ++k) {
        const TKaSpriteItem& first = *Game->Flies1[k]->Item;
        const TKaSpriteItem& second = *Game->Flies2[k]->Item;
        EXPECT_EQ(first.X, 320);
        EXPECT_EQ(first.Y, 185);
        EXPECT_EQ(second.X, 320);
        EXPECT_EQ(second.Y, 185);
        // Frame 1 is odd and shows the first picture of each pair. The hidden partner is marked
        // restorable and the shown one is not; the even frame played next swaps the two.
        EXPECT_TRUE(first.Visible && !first.Restorable);
        EXPECT_TRUE(!second.Visible && second.Restorable);
    }
    PlayFrame();
    EXPECT_FALSE(Game->Flies1[1]->Item->Visible);
    EXPECT_TRUE(Game->Flies2[1]->Item->Visible);
}

// ---------------------------------------------------------------------------------------
// Bird flight and keys

using TBirdFlight = TGameFixture;

// Each row holds keys down and calls ReadKeys once. Rows with two keys show which one wins: left
// before right, and up before Ctrl, so that row changes the speed and starts no peck.
TEST_F(TBirdFlight, OneKeyActsAFrameInItsOrder) {
    StartPlaying();
    Driver.Keyboard().Press(VK_LEFT);
    App.Idle();
    EXPECT_EQ(Game->SpeedX, 0) << "nothing acts in a level's first frame";

    struct TRow {
        std::vector<std::uint16_t> Held;
        std::int32_t SpeedX, SpeedY;
        bool Pecking;
    };
    const std::vector<TRow> rows{
        {{VK_LEFT, VK_RIGHT}, -1, 0, false}, {{VK_RIGHT}, 1, 0, false},
        {{VK_UP, VK_CONTROL}, 0, -1, false}, {{VK_DOWN}, 0, 1, false},
        {{VK_CONTROL}, 0, 0, true},
    };
    for (const TRow& row : rows) {
        Driver.Keyboard().ReleaseAll();
        // GetAsyncKeyState also reports a press made since its last call, and reading it clears
        // that memory. A key that lost in one row was perhaps not read there, so without this loop
        // it could act in a later row.
        for (const std::uint16_t key : {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN, VK_CONTROL}) {
            GetAsyncKeyState(key);
        }
        for (const std::uint16_t key : row.Held) {
            Driver.Keyboard().Press(key);
        }
        // The frame number must be past the first, because keys do nothing in a level's first
        // frame. Speeds and Pecking are cleared so that the result shows this one call and not a
        // sum over the rows.
        Game->FrameCount = 5;
        Game->SpeedX = Game->SpeedY = 0;
        Game->Pecking = false;
        Game->ReadKeys();
        EXPECT_EQ(Game->SpeedX, row.SpeedX) << row.Held[0];
        EXPECT_EQ(Game->SpeedY, row.SpeedY) << row.Held[0];
        EXPECT_EQ(Game->Pecking, row.Pecking) << row.Held[0];
    }
}

// The key goes down and up again before a frame reads it, so the frame learns of it only from the
// remembered press. Reading uses that up: the second frame finds nothing and the speed stays 1
// instead of growing to 2.
TEST_F(TBirdFlight, AKeyTappedBetweenFramesActsOnce) {
    StartPlaying();
    // The first frame is played before the tap, since it would ignore the key.
    App.Idle();
    Press(VK_RIGHT);
    PlayFrame();
    EXPECT_EQ(Game->SpeedX, 1);
    PlayFrame();
    EXPECT_EQ(Game->SpeedX, 1);
}

TEST_F(TBirdFlight, EscapeEndsTheProgramAfterTheFrame) {
    StartPlaying();
    App.Idle();
    Driver.Keyboard().Press(VK_ESCAPE);
    PlayFrame();
    EXPECT_EQ(Game->FrameCount, 2) << "the frame is completed";
    EXPECT_FALSE(App.ProcessMessages());
    EXPECT_TRUE(App.Terminated());
}

// Each row is x0, y0, x1, y1, y and the expected x on the line at height y. Row one gives 100 + 3
// * 2 / 4 = 101.5, which becomes 102; row two gives 100.5, which becomes 100; the last gives -1.5,
// which becomes -2. Rounding halves upward would break the second and fourth rows.
TEST_F(TBirdFlight, InterpolateRoundsHalvesToEven) {
    const std::vector<std::tuple<std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                 std::int32_t, std::int32_t>>
        rows{{100, 400, 103, 404, 402, 102},
             {100, 400, 101, 404, 402, 100},
             {100, 400, 107, 402, 402, 107},
             {0, 0, -3, 2, 1, -2}};
    for (const auto& [x0, y0, x1, y1, y, expected] : rows) {
        EXPECT_EQ(TForm1::Interpolate(x0, y0, x1, y1, y), expected) << x1 << "," << y1;
    }
}

TEST_F(TBirdFlight, LandingStandingAndLiftingOff) {
    StartPlaying();
    App.Idle();
    // The bird stands when the top of its picture is at 480 less the picture's height.
    const std::int32_t ground = 480 - Game->BirdItem1->Sprite->Height;
    Game->BirdItem1->X = 100;
    Game->BirdItem1->Y = ground - 2;
    Game->SpeedX = 3;
    Game->SpeedY = 4;
    Game->MoveBird();
    // A full step would end two pixels under the ground line, so the flight is cut where it meets
    // the line. That is halfway through the step: 100 + 3 * 2 / 4 = 101.5, rounded to the even
    // 102.
    EXPECT_EQ(Game->BirdItem1->X, 102);
    EXPECT_EQ(Game->BirdItem1->Y, ground);
    EXPECT_EQ(Game->SpeedX, 0);
    EXPECT_EQ(Game->SpeedY, 0);
    EXPECT_EQ(Game->BirdItem2->X, 102);

    // On the ground, left, right and down leave the bird where it is, and the sideways speed is
    // wiped again, so it cannot build up while standing. Upward speed is the way off.
    for (const auto& [sx, sy] : {std::pair{-1, 0}, std::pair{1, 0}, std::pair{0, 1}}) {
        Game->SpeedX = sx;
        Game->SpeedY = sy;
        Game->MoveBird();
        EXPECT_EQ(Game->BirdItem1->X, 102);
        EXPECT_EQ(Game->BirdItem1->Y, ground);
        EXPECT_EQ(Game->SpeedX, 0);
    }
    Game->SpeedY = -1;
    Game->MoveBird();
    EXPECT_EQ(Game->BirdItem1->Y, ground - 1);
    EXPECT_EQ(Game->BirdItem1->X, 102);

    // Below the ground line with no vertical speed the bird moves sideways.
    Game->BirdItem1->Y = ground + 5;
    Game->SpeedX = 2;
    Game->SpeedY = 0;
    Game->MoveBird();
    EXPECT_EQ(Game->BirdItem1->X, 104);
    EXPECT_EQ(Game->BirdItem1->Y, ground + 5);
}

// X starts 47 below the largest 32-bit value and Y 48 above the smallest, so the first step of
// 1000 already passes both limits. The places must stop at the limits, as a wrapped sum would
// throw the bird to the opposite side.
TEST_F(TBirdFlight, FarOffScreenNothingOverflows) {
    StartPlaying();
    App.Idle();
    Game->BirdItem1->X = 2147483600;
    Game->BirdItem1->Y = -2147483600;
    Game->SpeedX = 1000;
    Game->SpeedY = -1000;
    for (int i = 0; i < 3; ++i) {
        PlayFrame();
    }
    EXPECT_EQ(Game->BirdItem1->X, 2147483647);
    EXPECT_EQ(Game->BirdItem1->Y, -2147483647 - 1);
}

// ---------------------------------------------------------------------------------------
// Beak and catching

using TBeak = TGameFixture;

TEST_F(TBeak, TheSequenceShowsBothOpenBeakPicturesThenTheWings) {
    StartPlaying();
    App.Idle(); // frame 1
    Driver.Keyboard().Press(VK_CONTROL);
    PlayFrame(); // frame 2: even, so the second pictures
    Driver.Keyboard().Release(VK_CONTROL);
    // Releasing the key is not enough, because its press is still remembered. Reading it here
    // keeps the following frames from taking it as a new peck.
    GetAsyncKeyState(VK_CONTROL);
    EXPECT_TRUE(Game->Pecking);
    EXPECT_EQ(Game->PeckShown, Game->PeckItem2);
    EXPECT_TRUE(Game->PeckItem2->Visible);
    EXPECT_FALSE(Game->BirdItem1->Visible || Game->BirdItem2->Visible);
    PlayFrame();
    EXPECT_TRUE(Game->PeckItem1->Visible);
    EXPECT_FALSE(Game->PeckItem2->Visible);
    PlayFrame();
    EXPECT_FALSE(Game->Pecking);
    EXPECT_FALSE(Game->PeckItem1->Visible || Game->PeckItem2->Visible);
    EXPECT_TRUE(Game->BirdItem2->Visible) << "frame 4 shows the second wing picture";
    EXPECT_EQ(Game->ScoreCounter->Value, -2) << "a miss in level 1";
}

TEST_F(TBeak, TheLowestIndexFlyUnderTheMouthIsCaughtOnce) {
    StartPlaying();
    for (std::int32_t k = 1; k <= 5; ++k) {
        Game->Flies1[k]->Phase = 0;
        // Flies 1 to 3 stand still on one spot, so a mouth that meets fly 2 meets fly 1 as well,
        // and the order of the search decides the catch.
        Game->Flies1[k]->Speed = k <= 3 ? 0 : 1;
    }
    App.Idle();
    // Two flies at the centre of their bounds; find a bird position whose mouth covers them.
    Game->Flies1[4]->Phase = Game->Flies1[5]->Phase = 2;
    bool placed = false;
    for (std::int32_t y = 100; y < 250 && !placed; ++y) {
        for (std::int32_t x = 220; x < 330 && !placed; ++x) {
            // The mouth is tried at the bird's x and 4 pixels below its y. When it meets the fly,
            // both wing pictures get the bird's place, as they must stay together.
            Game->MouthSprite->X = x;
            Game->MouthSprite->Y = y + 4;
            if (Game->Flies1[2]->HitTest(*Game->MouthSprite)) {
                Game->BirdItem1->X = Game->BirdItem2->X = x;
                Game->BirdItem1->Y = Game->BirdItem2->Y = y;
                placed = true;
            }
        }
    }
    ASSERT_TRUE(placed);
    // The third step closes the beak and decides between hit and miss. Calling the steps directly
    // plays no frame in between, so the flies stay where the search found them.
    Game->StartPeck();
    Game->PeckStep();
    Game->PeckStep();
    Game->PeckStep();
    EXPECT_EQ(Game->CaughtFly, 1) << "fly 1 stands where fly 2 does, and comes first";
    EXPECT_EQ(Game->Catches, 1);
    EXPECT_EQ(Game->ScoreCounter->Value, 20);
    EXPECT_TRUE(Game->DroppingItem->Visible);
    EXPECT_FALSE(Game->Flies1[1]->Item->Visible);
    EXPECT_TRUE(Game->Flies1[1]->Item->Restorable);
    EXPECT_EQ(SoundCount("Sounds\\Drek.snd", TSoundCall::Play), 1u);

    // While the dropping falls Ctrl does nothing: no sequence, no penalty.
    Game->StartPeck();
    EXPECT_FALSE(Game->Pecking);
    Game->RemoveCaughtFly();
    EXPECT_EQ(Game->Flies1[1], nullptr);
    // Seven items do not depend on the flies: two labels, two wing pictures, two open beaks and
    // the dropping. Each of the four flies left adds two.
    EXPECT_EQ(Game->Sprites->Items.size(), 7u + 2u * 4u);
}

// ---------------------------------------------------------------------------------------
// Droppings

using TDroppings = TGameFixture;

// The bird hangs 50000 pixels up so that the dropping cannot reach the ground during the steps.
// The differences between heights are the speeds 0, 1, 2, 3, 4, 5, 7, 9, 11, 13, 15: the gain per
// step itself grows from 1 to 2.
TEST_F(TDroppings, FallFasterAndFaster) {
    StartPlaying();
    App.Idle();
    Game->BirdItem1->X = 100;
    Game->BirdItem1->Y = -50000;
    Game->StartDropping();
    const std::int32_t release = Game->DroppingItem->Y;
    EXPECT_EQ(release, -50000 + 25);
    EXPECT_EQ(Game->DroppingItem->X, 141);
    std::vector<std::int32_t> heights;
    for (int i = 0; i < 12; ++i) {
        Game->MoveDropping();
        heights.push_back(Game->DroppingItem->Y - release);
    }
    EXPECT_EQ(heights, (std::vector<std::int32_t>{0, 0, 1, 3, 6, 10, 15, 22, 31, 42, 55, 70}));
    EXPECT_EQ(Game->DroppingSpeedY, 15);
}

TEST_F(TDroppings, ARisingDroppingTurnsAndTheSpeedLimitHolds) {
    StartPlaying();
    App.Idle();
    Game->BirdItem1->Y = -50000;
    Game->SpeedY = -5;
    Game->StartDropping();
    const std::int32_t release = Game->DroppingItem->Y;
    std::vector<std::int32_t> heights;
    for (int i = 0; i < 12; ++i) {
        Game->MoveDropping();
        heights.push_back(Game->DroppingItem->Y - release);
    }
    // The dropping starts with the bird's speed of -5 and gains as in the test above: -5, -5, -4,
    // -3, -2, -1, 0, 2, 4, 6, 8, 10. The sums reach -20 at the sixth step, stay there for one step
    // at speed 0, and are back at 0 after the eleventh.
    EXPECT_EQ(heights[5], -20);
    EXPECT_EQ(heights[6], -20);
    EXPECT_EQ(heights[10], 0);
    EXPECT_EQ(heights[11], 10);

    Game->DroppingItem->Visible = false;
    Game->SpeedY = 0;
    Game->StartDropping();
    const std::int32_t start = Game->DroppingItem->Y;
    for (int i = 0; i < 100; ++i) {
        Game->MoveDropping();
    }
    // After 100 steps the speed stands at its limit of 1000, and one more step does not raise it.
    // The fall of 34310 pixels still ends far above the ground, which the release height has to
    // allow for.
    EXPECT_EQ(Game->DroppingSpeedY, 1000);
    EXPECT_EQ(Game->DroppingItem->Y - start, 34310);
    Game->MoveDropping();
    EXPECT_EQ(Game->DroppingSpeedY, 1000);
}

TEST_F(TDroppings, ALandingLeavesACentredMarkAndTheLastOneWinsTheLevel) {
    StartPlaying();
    App.Idle();
    TKaSpriteItem& dropping = *Game->DroppingItem;
    const std::int32_t height = dropping.Sprite->Height;
    // With four catches out of five this landing leaves a mark but does not end the level.
    Game->Catches = 4;
    dropping.Visible = true;
    dropping.X = 100;
    dropping.Y = 480 - height - 1;
    Game->DroppingSpeedX = 0;
    Game->DroppingSpeedY = 1;
    Game->DroppingTime = 5;
    Game->MoveDropping();
    ASSERT_FALSE(dropping.Visible) << "reaching exactly the ground line lands";
    ASSERT_EQ(Game->DropCount, 1);
    const TKaSpriteItem& mark = *Game->GroundDroppings[1];
    // The middle of the mark lies under the middle of the dropping. Each width is halved in whole
    // numbers on its own, so the expected value must be computed in the same way.
    EXPECT_EQ(mark.X, 100 + dropping.Sprite->Width / 2 - Game->GroundDroppingTemplate->Width / 2);
    EXPECT_EQ(mark.Y, 480 - Game->GroundDroppingTemplate->Height);
    EXPECT_TRUE(mark.Visible && mark.Restorable);
    EXPECT_EQ(Game->Sprites->Items.back().get(), &mark);
    EXPECT_TRUE(Application->OnIdle) << "four of five flies caught: the level goes on";

    Game->Catches = 5;
    dropping.Visible = true;
    dropping.Y = 470;
    Game->MoveDropping();
    EXPECT_FALSE(Application->OnIdle) << "the last landing wins the level";
}

TEST_F(TDroppings, AWonLevelCountsTheBonusAndLeadsToTheNextIntro) {
    StartPlaying();
    // The first frame fixes the deadline at 10000 + 300000. Setting the clock later to 1500 before
    // that leaves two started seconds, worth one point each in level 1.
    Driver.SetClock(10000);
    App.Idle();
    // Every fly caught but the last, whose dropping lands in the next frame.
    for (std::int32_t k = 1; k <= 5; ++k) {
        Game->Flies1[k]->Item->Visible = Game->Flies2[k]->Item->Visible = false;
        Game->Flies1[k]->Item->Restorable = Game->Flies2[k]->Item->Restorable = true;
    }
    PlayFrame();
    for (std::int32_t k = 1; k <= 5; ++k) {
        Game->CaughtFly = k;
        Game->RemoveCaughtFly();
    }
    Game->Catches = 5;
    Game->DroppingItem->Visible = true;
    Game->DroppingItem->Y = 470;
    Game->DroppingTime = 10;
    Driver.SetClock(10000 + 300000 - 1500);
    const std::int32_t score = Game->ScoreCounter->Value;
    // Winning sets FrameCount back to 0, which also differs from the count before, so the helper's
    // loop ends here although no higher frame number comes.
    PlayFrame();
    EXPECT_EQ(Game->ScoreCounter->Value, score + 2) << "1.5 s left: two bonus steps";
    EXPECT_EQ(Game->Level, 2);
    EXPECT_EQ(Game->FrameCount, 0);
    EXPECT_EQ(Game->DropCount, 0);
    EXPECT_EQ(Game->BirdItem1->X, 320);
    EXPECT_EQ(Game->BirdItem1->Y, 240);
    EXPECT_EQ(Game->Flies1[10] != nullptr, true);
    EXPECT_EQ(Game->Sprites->Items.size(), 7u + 2u * 10u);
    EXPECT_EQ(Application->OnIdle, TIdleEvent(Game, &TForm1::ShowLevelIntro));
    EXPECT_FALSE(Game->OnKeyDown);
    // The level number on the screen changes only when the intro runs, one idle call after the
    // win.
    App.Idle();
    EXPECT_EQ(Game->LevelCounter->Value, 2);
}

} // namespace
