// Start-up, the phases, the level clock, the bonus count and the level tables.

#include "GameFixture.h"
#include "TestFolder.h"

#include "platform/Errors.h"
#include "platform/VirtualKeys.h"

#include <cmath>
#include <fstream>
#include <optional>
#include <tuple>
#include <vector>

namespace {

using TStartUp = TGameFixture;

// After start-up no frame has been played: the intro waits in OnIdle, and until it runs the keys
// belong to EndGame.
TEST_F(TStartUp, BuildsTheFirstLevel) {
    App.ShowMainForm();
    ASSERT_TRUE(Driver.Errors.empty()) << Driver.Errors.front();
    EXPECT_EQ(Game->Level, 1);
    EXPECT_EQ(Game->ScoreCounter->Value, 0);
    EXPECT_EQ(Game->FrameCount, 0);
    EXPECT_EQ(Game->Catches, 0);
    EXPECT_FALSE(Game->Pecking);
    EXPECT_EQ(Game->BirdItem1->X, 320);
    EXPECT_EQ(Game->BirdItem1->Y, 240);
    EXPECT_EQ(Game->BirdItem2->X, 320);
    EXPECT_EQ(Game->BirdItem2->Y, 240);
    EXPECT_EQ(Application->OnIdle, TIdleEvent(Game, &TForm1::ShowLevelIntro));
    EXPECT_EQ(Game->OnKeyDown, TKeyEvent(Game, &TForm1::EndGame));

    // The labels, the bird's two pictures, the open beak's two, the flies and the dropping.
    ASSERT_EQ(Game->Sprites->Items.size(), 7u + 2u * 5u);
    // Positions in the sprite list are fixed: 0 to 5 are these items, 6 to 10 the flies' first
    // pictures, 11 to 15 their second ones, and 16 the dropping. That makes 7 + 2 * 5 = 17.
    const std::vector<TKaSpriteItem*> order{Game->PointsLabel, Game->TimeLabel, Game->BirdItem1,
                                            Game->BirdItem2,   Game->PeckItem1, Game->PeckItem2};
    for (std::size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(Game->Sprites->Items[i].get(), order[i]) << i;
    }
    EXPECT_EQ(Game->Sprites->Items.back().get(), Game->DroppingItem);
    EXPECT_EQ(Game->Flies1[1]->Item, Game->Sprites->Items[6].get());
    EXPECT_EQ(Game->Flies2[1]->Item, Game->Sprites->Items[11].get());
    EXPECT_FALSE(Game->BirdItem2->Visible);
    EXPECT_FALSE(Game->PeckItem1->Visible);
    EXPECT_FALSE(Game->DroppingItem->Visible);
    EXPECT_EQ(Game->PeckItem1->X, 0);

    // The clock starts at x = 20 and gives each of its parts three glyph widths, so minutes begin
    // at 3 and seconds at 6 widths from there.
    const std::int32_t gw = Game->HoursCounter->GlyphWidth;
    EXPECT_EQ(Game->MinutesCounter->X, 20 + 3 * gw);
    EXPECT_EQ(Game->SecondsCounter->X, 20 + 6 * gw);
    // The score is padded with zeros behind a place for the sign, as misses can take it below
    // zero; the level is padded with spaces.
    EXPECT_EQ(Game->ScoreCounter->FormatValue(), " 000000");
    EXPECT_EQ(Game->LevelCounter->FormatValue(), "  0");
}

TEST_F(TStartUp, OnlySpaceOrEscapeCloseBeforeTheFirstIntro) {
    App.ShowMainForm();
    for (const std::uint16_t key : {VK_LEFT, VK_CONTROL, std::uint16_t{65}}) {
        Press(key);
        EXPECT_FALSE(App.Terminated()) << key;
    }
    Press(VK_ESCAPE);
    EXPECT_TRUE(App.Terminated());
}

// One idle call runs the whole intro. It empties OnIdle, so nothing more happens by itself, and
// hands the keys to WaitForNewLevel, which puts PlayFrame in place on space.
TEST_F(TStartUp, TheIntroDrawsTheLevelAndWaitsForSpace) {
    App.ShowMainForm();
    App.Idle();
    EXPECT_FALSE(Application->OnIdle);
    EXPECT_EQ(Game->OnKeyDown, TKeyEvent(Game, &TForm1::WaitForNewLevel));
    EXPECT_EQ(Game->Cursor(), crNone);
    EXPECT_FALSE(Driver.CursorVisible);
    EXPECT_EQ(Game->LevelCounter->Value, 1);
    // The level picture has saved the background under it once. Leaving the intro must bring the
    // count back to 0, or the saved piece would stay behind into play.
    EXPECT_EQ(Game->LevelSprite->SavedCount, 1);

    Press(VK_ESCAPE);
    EXPECT_FALSE(App.Terminated()) << "only space leaves the intro";
    Press(VK_SPACE);
    EXPECT_EQ(Application->OnIdle, TIdleEvent(Game, &TForm1::PlayFrame));
    EXPECT_FALSE(Game->OnKeyDown);
    EXPECT_EQ(Game->LevelSprite->SavedCount, 0);
}

// Started in an empty folder. A member, so the folder is there before SetUp goes into it
// and gone only after TearDown has left it.
class TMissingData : public TGameFixture {
protected:
    // SetUp calls this, not a constructor, so the call reaches this override and the folder member
    // already exists.
    std::filesystem::path DataDirectory() const override { return Empty.Path(); }

private:
    const TTestFolder Empty;
};

// The failed start leaves OnIdle empty, so no intro or frame follows, and the key handler still
// ends the game on space. Left shows that other keys do not.
TEST_F(TMissingData, AMissingBackgroundIsShownAndThenOnlySpaceOrEscapeClose) {
    App.ShowMainForm();
    ASSERT_EQ(Driver.Errors.size(), 1u);
    EXPECT_NE(Driver.Errors[0].find("Images/Ozadje.bmp"), std::string::npos) << Driver.Errors[0];
    EXPECT_FALSE(Application->OnIdle);
    Press(VK_LEFT);
    EXPECT_FALSE(App.Terminated());
    Press(VK_SPACE);
    EXPECT_TRUE(App.Terminated());
}

// ---------------------------------------------------------------------------------------

class TLevelClock : public TGameFixture {
protected:
    // For a test to spoil a copy of the data in; a member, so that it goes only after
    // TearDown has left it.
    std::optional<TTestFolder> DataCopy;
};

// The seconds are rounded up with a small allowance: 1009 ms still shows 1 and 1011 shows 2. Times
// exactly 10 ms over a second fall on the edge and go either way, 1010 to 2 but 2010 to 2 and 3010
// to 3, so a change of precision or rounding shows in these rows. Zero and negative times show
// 0:00:00.
TEST_F(TLevelClock, ShowTimeRoundsUpInExtendedPrecision) {
    App.ShowMainForm();
    const std::vector<std::tuple<std::int32_t, std::int32_t, std::int32_t, std::int32_t>> rows{
        {300000, 0, 5, 0}, {10, 0, 0, 0},    {11, 0, 0, 1},      {1009, 0, 0, 1},
        {1010, 0, 0, 2},   {1011, 0, 0, 2},  {2010, 0, 0, 2},    {3010, 0, 0, 3},
        {0, 0, 0, 0},      {-1000, 0, 0, 0}, {3600000, 1, 0, 0}, {-2147483647 - 1, 0, 0, 0},
    };
    for (const auto& [ms, h, m, s] : rows) {
        Game->ShowTime(ms);
        EXPECT_EQ(Game->HoursCounter->Value, h) << ms;
        EXPECT_EQ(Game->MinutesCounter->Value, m) << ms;
        EXPECT_EQ(Game->SecondsCounter->Value, s) << ms;
    }
}

TEST_F(TLevelClock, TheWarningTicksAtEachSecondFromTenDown) {
    StartPlaying();
    // Ten calls fall within each second, so the count below also shows that a tick comes with a
    // change of the shown seconds and not with each call.
    for (std::int32_t ms = 15000; ms >= -500; ms -= 100) {
        Game->ShowTime(ms);
    }
    // 10, 9, ..., 1 and 0: eleven changes of the seconds with ten or fewer left.
    EXPECT_EQ(SoundCount("Sounds\\Opozorilo.snd", TSoundCall::Play), 11u);

    // An empty OnIdle is the state of the bonus count. The call with 30000 moves the display away
    // from 0 first, so that 5000 is a real change, which would tick during play.
    Application->OnIdle = {};
    Game->ShowTime(30000);
    Game->ShowTime(5000);
    EXPECT_EQ(SoundCount("Sounds\\Opozorilo.snd", TSoundCall::Play), 11u)
        << "never during the bonus count";
}

// The first frame does not wait and sets the deadline to its clock plus the time limit, 1000 +
// 300000. After that a frame needs 34 ms since the last one: 33 ms play nothing.
TEST_F(TLevelClock, FramesComeAtThirtyFourMillisecondsAndNotBefore) {
    StartPlaying();
    Driver.SetClock(1000);
    App.Idle();
    ASSERT_EQ(Game->FrameCount, 1) << "the first frame is played at once";
    EXPECT_EQ(Game->Deadline, 301000);
    EXPECT_EQ(SoundCount("Sounds\\Perut.snd", TSoundCall::Loop), 1u);

    Driver.SetClock(1033);
    App.Idle();
    EXPECT_EQ(Game->FrameCount, 1);
    Driver.SetClock(1034);
    App.Idle();
    EXPECT_EQ(Game->FrameCount, 2);

    // A clock that steps back plays nothing and paces from its new reading.
    Driver.SetClock(500);
    App.Idle();
    EXPECT_EQ(Game->FrameCount, 2);
    EXPECT_EQ(Game->LastFrameTime, 500);
    Driver.SetClock(533);
    App.Idle();
    EXPECT_EQ(Game->FrameCount, 2);
    Driver.SetClock(534);
    App.Idle();
    EXPECT_EQ(Game->FrameCount, 3);
}

// Between frames the loop is told when the next one is due, so it may sleep until then; the
// frames come as they did.
TEST_F(TLevelClock, BetweenFramesTheLoopLearnsWhenTheNextIsDue) {
    StartPlaying();
    Driver.SetClock(1000);
    ASSERT_TRUE(App.Step());
    ASSERT_EQ(Game->FrameCount, 1);
    EXPECT_FALSE(Driver.IdleUntil) << "a frame was played: no wait";
    // All 33 readings between the frames must name the same absolute time, 1000 + 34, and not a
    // remaining wait that shrinks.
    for (std::uint32_t clock = 1001; clock < 1034; ++clock) {
        Driver.SetClock(clock);
        ASSERT_TRUE(App.Step());
        EXPECT_EQ(Driver.IdleUntil, 1034u) << clock;
    }
    EXPECT_EQ(Game->FrameCount, 1);
    Driver.SetClock(1034);
    ASSERT_TRUE(App.Step());
    EXPECT_EQ(Game->FrameCount, 2);
    EXPECT_FALSE(Driver.IdleUntil);
}

// Labels and counters are drawn in the first frame and then stay in the picture. A saved count
// still at 1 after the second frame means that the counter's background was neither put back nor
// saved anew.
TEST_F(TLevelClock, LabelsAndCountersAreNotRestoredAfterTheFirstFrame) {
    StartPlaying();
    App.Idle();
    EXPECT_FALSE(Game->PointsLabel->Restorable);
    EXPECT_EQ(Game->ScoreCounter->Sprite->SavedCount, 1) << "drawn, not restored";
    PlayFrame();
    EXPECT_TRUE(Game->PointsLabel->Restorable);
    EXPECT_TRUE(Game->TimeLabel->Restorable);
    EXPECT_EQ(Game->ScoreCounter->Sprite->SavedCount, 1);
}

TEST_F(TLevelClock, TheGameIsOverWhenTheTimeRunsOut) {
    StartPlaying();
    Driver.SetClock(0);
    App.Idle();
    // This is 34 ms before the end, so the frame is played and the game goes on. The next one
    // falls due at exactly 300000, when no time is left.
    Driver.SetClock(299966);
    App.Idle();
    ASSERT_EQ(Game->FrameCount, 2);
    EXPECT_EQ(Application->OnIdle, TIdleEvent(Game, &TForm1::PlayFrame));
    Driver.SetClock(300000);
    App.Idle();
    EXPECT_FALSE(Application->OnIdle);
    EXPECT_EQ(Game->OnKeyDown, TKeyEvent(Game, &TForm1::EndGame));
    // The looping wing sound was started by the first frame, so the end of the game has to stop
    // it, and does so once.
    EXPECT_EQ(SoundCount("Sounds\\Perut.snd", TSoundCall::Stop), 1u);
    Press(VK_SPACE);
    EXPECT_TRUE(App.Terminated());
}

// The 32-bit clock passes zero 1001 ms after the start, so the deadline is a small number while
// the start is a huge one. Pacing and time left must come from differences that wrap, as a plain
// comparison of the two would end the level at once.
TEST_F(TLevelClock, ALevelStartedJustBeforeTheClockWrapsLastsItsWholeTime) {
    StartPlaying();
    const std::uint32_t start = 0xFFFFFFFFu - 1000u;
    Driver.SetClock(start);
    App.Idle();
    ASSERT_EQ(Game->FrameCount, 1);
    Driver.SetClock(start + 34u);
    App.Idle();
    EXPECT_EQ(Game->FrameCount, 2);
    Driver.SetClock(start + 2000u); // past the wrap
    App.Idle();
    EXPECT_EQ(Game->FrameCount, 3) << "paced across the wrap";
    // 300000 - 2000 leaves 298000 ms, which is 4 minutes and 58 seconds.
    EXPECT_EQ(Game->MinutesCounter->Value, 4);
    EXPECT_EQ(Game->SecondsCounter->Value, 58);
    Driver.SetClock(start + 299966u);
    App.Idle();
    ASSERT_EQ(Game->FrameCount, 4);
    EXPECT_TRUE(Application->OnIdle) << "the time is not up yet";
    Driver.SetClock(start + 300000u);
    App.Idle();
    EXPECT_FALSE(Application->OnIdle) << "over after exactly the time limit";
}

TEST_F(TLevelClock, ABackgroundLostBetweenLevelsIsReportedOnce) {
    StartPlaying();
    // The copy is made in this test alone, from the data folder that SetUp has entered. The
    // working folder then moves to the copy, as the game opens its files by relative path.
    const std::filesystem::path& copy = DataCopy.emplace().Path();
    for (const char* folder : {"Images", "Sounds"}) {
        std::filesystem::copy(std::filesystem::current_path() / folder, copy / folder,
                              std::filesystem::copy_options::recursive);
    }
    std::filesystem::current_path(copy);
    std::filesystem::remove(copy / "Images" / "Ozadje.bmp");
    // This puts the game where a won level leaves it: the intro is due and no key is handled.
    Application->OnIdle = TIdleEvent(Game, &TForm1::ShowLevelIntro);
    Game->OnKeyDown = {};
    // Further idle calls must find OnIdle empty. If the failed intro stayed there, five calls
    // would report the error five times.
    for (int i = 0; i < 5; ++i) {
        App.Idle();
    }
    ASSERT_EQ(Driver.Errors.size(), 1u);
    EXPECT_NE(Driver.Errors[0].find("Images/Ozadje.bmp"), std::string::npos);
    EXPECT_FALSE(Application->OnIdle);
    Press(VK_SPACE);
    EXPECT_TRUE(App.Terminated());
}

// ---------------------------------------------------------------------------------------

using TBonusCount = TGameFixture;

// The listener notes the seconds shown and the clock at each flip, so the noted values are the
// steps as the player sees them. 1500 ms gives 1 and 0, 3000 gives 2, 1 and 0. With no time left,
// or less than none, one step is still made and paid.
TEST_F(TBonusCount, OneStepForEveryStartedSecond) {
    StartPlaying();
    App.Idle();
    // Play is switched off as it is after a win. This also keeps the warning silent, although the
    // seconds shown are below ten.
    Application->OnIdle = {};
    struct TRow {
        std::int32_t TimeLeft;
        std::vector<std::int32_t> SecondsShown;
    };
    const std::vector<TRow> rows{
        {1500, {1, 0}}, {1000, {0}}, {1, {0}}, {0, {0}}, {-5, {0}}, {3000, {2, 1, 0}},
    };
    for (const TRow& row : rows) {
        std::vector<std::int32_t> shown;
        std::vector<std::uint32_t> clocks;
        Heard.OnPresent = [&](const TSurface&) {
            shown.push_back(Game->SecondsCounter->Value);
            clocks.push_back(Driver.Clock());
        };
        const std::int32_t score = Game->ScoreCounter->Value;
        const std::uint32_t start = Driver.Clock();
        Game->TimeLeft = row.TimeLeft;
        Game->CountBonus();
        EXPECT_EQ(shown, row.SecondsShown) << row.TimeLeft;
        EXPECT_EQ(Game->ScoreCounter->Value,
                  score + static_cast<std::int32_t>(row.SecondsShown.size()))
            << row.TimeLeft;
        std::uint32_t previous = start;
        for (const std::uint32_t clock : clocks) {
            // The first step is measured from before the count began, so it has to wait as well.
            // The subtraction is unsigned and stays right if the clock wraps.
            EXPECT_GE(clock - previous, 21u) << "at least 21 ms between steps";
            previous = clock;
        }
    }
    // The sound loops over a whole count, one start and one stop per row, whatever the number of
    // steps.
    EXPECT_EQ(SoundCount("Sounds\\Tocka.snd", TSoundCall::Loop), rows.size());
    EXPECT_EQ(SoundCount("Sounds\\Tocka.snd", TSoundCall::Stop), rows.size());
    EXPECT_EQ(SoundCount("Sounds\\Opozorilo.snd", TSoundCall::Play), 0u);
}

// ---------------------------------------------------------------------------------------

using TLevelTables = TGameFixture;

// The tables are filled without showing the form. Values start in proportion to the level number,
// except the time limit, which is the same for all ten.
TEST_F(TLevelTables, StartValuesAndTheHardeningOfLevelTen) {
    Game->InitLevelTable();
    for (std::int32_t L = 1; L <= 10; ++L) {
        EXPECT_EQ(Game->FlyCount[L], 5 * L);
        EXPECT_EQ(Game->TimeLimit[L], 300000);
        EXPECT_EQ(Game->HitPoints[L], 20 * L);
        EXPECT_EQ(Game->MissPoints[L], -2 * L);
        EXPECT_EQ(Game->BonusPoints[L], L);
        EXPECT_NEAR(Game->FlySpeed[L], 0.2 * L, 1e-12);
    }
    Game->Level = 1;
    // Nine wins lead from level 1 to 10 and leave the tables alone; hardening starts with the
    // first win in level 10 itself.
    for (int win = 1; win <= 9; ++win) {
        Game->AdvanceLevel();
    }
    EXPECT_EQ(Game->Level, 10);
    EXPECT_EQ(Game->FlyCount[10], 50);
    for (int n = 1; n <= 60; ++n) {
        Game->AdvanceLevel();
        EXPECT_EQ(Game->Level, 10);
        // The number of flies grows by one per win and stops at 100, reached with the 50th; the
        // last ten wins of the loop check that it stays there. Points and speed go on growing.
        EXPECT_EQ(Game->FlyCount[10], std::min(50 + n, 100)) << n;
        EXPECT_EQ(Game->HitPoints[10], 200 + 10 * n);
        EXPECT_EQ(Game->MissPoints[10], -20 - n);
        EXPECT_EQ(Game->BonusPoints[10], 10 + n);
        // The speed may be the sum of many additions of 0.2, which has no exact binary form, so
        // the tolerance is wider than for the start values.
        EXPECT_NEAR(Game->FlySpeed[10], 2.0 + 0.2 * n, 1e-9);
        EXPECT_EQ(Game->TimeLimit[10], 300000);
    }
    EXPECT_EQ(Game->FlyCount[9], 45) << "only level 10 changes";
}

// Half a second left makes one bonus step of 50 points: 999990 + 50 is cut to 999999. The lower
// limit mirrors it, so six digits and a sign are enough.
TEST_F(TLevelTables, TheScoreIsClampedByItsCounter) {
    App.ShowMainForm();
    Game->ScoreCounter->SetValue(999990);
    Game->BonusPoints[1] = 50;
    Application->OnIdle = {};
    Game->TimeLeft = 500;
    Game->CountBonus();
    EXPECT_EQ(Game->ScoreCounter->Value, 999999);
    Game->ScoreCounter->SetValue(-5000000);
    EXPECT_EQ(Game->ScoreCounter->Value, -999999);
}

// ---------------------------------------------------------------------------------------
// An error in any phase or frame handler: shown once, and then the game stands where space
// or Escape end it, as after a start-up that failed.

class TErrorsInPlay;

// A case pairs a name with a plain function. Lambdas that capture nothing convert to it, so a case
// gets at the game through the fixture's public helpers alone.
struct TFaultCase {
    const char* Name;
    // Called once play has begun, before its first frame, to bring the fault about.
    void (*Arrange)(TErrorsInPlay& test);
};

// GoogleTest finds this by its name and argument type, and prints a case by its name instead of
// its raw bytes.
void PrintTo(const TFaultCase& c, std::ostream* out) {
    *out << c.Name;
}

// The game on a copy of the data, which a case may spoil while it plays.
class TErrorsInPlay : public TGameFixture, public ::testing::WithParamInterface<TFaultCase> {
public:
    // The copy has to be complete before SetUp enters the folder and the game loads from it. Each
    // test gets a copy of its own, so a file removed in one case is still there for the next.
    TErrorsInPlay() {
        for (const char* folder : {"Images", "Sounds"}) {
            std::filesystem::copy(std::filesystem::path(BRENOL_DATA_DIR) / folder,
                                  Copy.Path() / folder, std::filesystem::copy_options::recursive);
        }
    }

    void Remove(const char* file) { std::filesystem::remove(Copy.Path() / file); }

    void FirstFrame() { ASSERT_TRUE(Step()); }

    // The next frame lands the dropping of the level's last fly.
    void WinInTheNextFrame() {
        // The first frame must come first, since it sets the level's deadline; the bonus count
        // after the win works from the time left.
        FirstFrame();
        for (std::int32_t k = 1; k <= Game->FlyCount[Game->Level]; ++k) {
            Game->CaughtFly = k;
            Game->RemoveCaughtFly();
        }
        // Removing the flies does not count as catching them, so the number that decides the win
        // is set by hand.
        Game->Catches = Game->FlyCount[Game->Level];
        Game->DroppingItem->Visible = true;
        Game->DroppingItem->Y = 470;
        Game->DroppingTime = 10;
    }

    // A peck in the next frames catches the first fly.
    void CatchSoon() {
        // The flies are stopped before the first frame. They then still stand at the place found
        // below when the beak closes some frames later.
        for (std::int32_t k = 1; k <= Game->FlyCount[Game->Level]; ++k) {
            Game->Flies1[k]->Speed = 0;
        }
        FirstFrame();
        for (std::int32_t y = 0; y < 480; ++y) {
            for (std::int32_t x = 0; x < 640; ++x) {
                Game->MouthSprite->X = x;
                // The mouth hangs a fixed distance below the bird, so the bird's place is searched
                // and the mouth follows from it, as in play.
                Game->MouthSprite->Y = y + TForm1::MouthBelowBird;
                if (Game->Flies1[1]->HitTest(*Game->MouthSprite)) {
                    Game->BirdItem1->X = Game->BirdItem2->X = x;
                    Game->BirdItem1->Y = Game->BirdItem2->Y = y;
                    // The key is left down, so the next frame that reads the keys starts the peck.
                    Driver.KeyDown(VK_CONTROL);
                    return;
                }
            }
        }
        FAIL() << "no place where the mouth meets the first fly";
    }

    // The next frames are in the level's last ten seconds.
    void TenSecondsLeftSoon() {
        // The deadline exists only after the first frame. With 10.5 seconds left the display shows
        // 11, and the first tick follows about half a second later, when it changes to 10.
        FirstFrame();
        Driver.SetClock(static_cast<std::uint32_t>(Game->Deadline) - 10500);
    }

    // The first sound event of file and action throws, as a failing device would.
    void FailSound(const std::string& file, TSoundCall action) {
        // The flag lives inside the stored function, which is why the lambda is mutable. Throwing
        // once lets later calls on the same sound succeed, so a second error in the list would
        // come from the game itself.
        Heard.OnSound = [file, action, failed = false](std::string_view fileName,
                                                       TSoundCall call) mutable {
            if (!failed && fileName == file && call == action) {
                failed = true;
                throw EPlatformError("the sound device failed on " + file);
            }
        };
    }

    // The n-th flip from now throws.
    void FailFlip(int n) {
        // The count goes on below zero after the throw, so exactly one flip fails.
        Heard.OnPresent = [n](const TSurface&) mutable {
            if (--n == 0) {
                throw EPlatformError("the display failed");
            }
        };
    }

protected:
    std::filesystem::path DataDirectory() const override { return Copy.Path(); }

private:
    const TTestFolder Copy;
};

// StartPlaying must succeed first; the case then spoils something, and the loop runs until the
// error shows, for at most 20000 steps.
TEST_P(TErrorsInPlay, TheErrorIsShownOnceAndThenOnlySpaceOrEscapeEndTheGame) {
    StartPlaying();
    GetParam().Arrange(*this);
    for (int ms = 0; ms < 20000 && Driver.Errors.empty() && Step(); ++ms) {
    }
    ASSERT_EQ(Driver.Errors.size(), 1u);
    // A thousand more steps give a handler left in OnIdle ample time to fail again. The error
    // count is checked after them for that reason.
    for (int ms = 0; ms < 1000; ++ms) {
        ASSERT_TRUE(Step()) << "the game stands";
    }
    EXPECT_EQ(Driver.Errors.size(), 1u) << Driver.Errors.back();
    EXPECT_FALSE(Application->OnIdle);
    Press(VK_LEFT);
    EXPECT_FALSE(App.Terminated()) << "only space or Escape end it";
    Press(VK_SPACE);
    EXPECT_TRUE(App.Terminated());
}

INSTANTIATE_TEST_SUITE_P(
    Places, TErrorsInPlay,
    ::testing::Values(TFaultCase{"FlyPictureLostBeforeTheLevelChange",
                                 [](TErrorsInPlay& t) {
                                     // The file goes after level 1 has been built, so play starts
                                     // normally and the loss is felt when the next level needs the
                                     // picture.
                                     t.Remove("Images/Muha2.bmp");
                                     t.WinInTheNextFrame();
                                 }},
                      TFaultCase{"BackgroundLostBeforeTheNextIntro",
                                 [](TErrorsInPlay& t) {
                                     t.Remove("Images/Ozadje.bmp");
                                     t.WinInTheNextFrame();
                                 }},
                      TFaultCase{"TheWingSoundOfTheFirstFrame",
                                 [](TErrorsInPlay& t) {
                                     // This is arranged before the first frame because that frame
                                     // starts the loop.
                                     t.FailSound("Sounds\\Perut.snd", TSoundCall::Loop);
                                 }},
                      TFaultCase{"AFramesFlip", [](TErrorsInPlay& t) { t.FailFlip(3); }},
                      TFaultCase{"TheDroppingSoundOfACatch",
                                 [](TErrorsInPlay& t) {
                                     t.FailSound("Sounds\\Drek.snd", TSoundCall::Play);
                                     t.CatchSoon();
                                 }},
                      TFaultCase{"TheWarningTick",
                                 [](TErrorsInPlay& t) {
                                     // The helper plays the first frame with the whole time left,
                                     // so no tick comes before the fault is set.
                                     t.TenSecondsLeftSoon();
                                     t.FailSound("Sounds\\Opozorilo.snd", TSoundCall::Play);
                                 }},
                      TFaultCase{"ThePointSoundOfTheBonusCount",
                                 [](TErrorsInPlay& t) {
                                     t.WinInTheNextFrame();
                                     t.FailSound("Sounds\\Tocka.snd", TSoundCall::Loop);
                                 }},
                      TFaultCase{"AFlipOfTheBonusCount",
                                 [](TErrorsInPlay& t) {
                                     // The order matters: the helper plays a frame, whose flip
                                     // must not be counted. Counting starts with the winning
                                     // frame.
                                     t.WinInTheNextFrame();
                                     t.FailFlip(2);
                                 }}),
    [](const auto& info) { return std::string(info.param.Name); });

} // namespace
