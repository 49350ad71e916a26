#pragma once
// The main form: the whole game state, and every phase of the game as handlers on the
// application's idle hook and the form's key-down event.

#include "game/GamePhase.h"
#include "platform/Form.h"

#include <array>
#include <cstdint>
#include <memory>

class TApplication;
class TFly;
class TKaCounter;
class TKaDirectSound;
class TKaScreen;
class TKaSound;
class TKaSprite;
class TKaSpriteList;
struct TKaSpriteItem;

// Levels are 1..10; index 0 of a level table is unused.
constexpr std::int32_t LevelCount = 10;
template <class T> using TLevelTable = std::array<T, LevelCount + 1>;

// Slots 1..100 of the flies and of the ground marks; slot 0 is unused (the marks' slot 0
// is GroundDroppingTemplate).
constexpr std::int32_t MaxFlies = 100;
template <class T> using TFlySlots = std::array<T, MaxFlies + 1>;

// The bird's place and speed, before or after one move.
struct TBirdFlight {
    std::int32_t X = 0;
    std::int32_t Y = 0;
    std::int32_t SpeedX = 0;
    std::int32_t SpeedY = 0;
};

class TForm1 : public TForm {
public:
    explicit TForm1(TApplication& application);
    ~TForm1() override;

    // The game state, every field zero until start-up sets it.
    TLevelTable<std::int32_t> FlyCount{};
    TLevelTable<std::int32_t> TimeLimit{};
    TLevelTable<std::int32_t> HitPoints{};
    TLevelTable<std::int32_t> MissPoints{};
    TLevelTable<std::int32_t> BonusPoints{};
    // Kept as doubles, more precise than the 40-bit reals the tables were designed with.
    TLevelTable<double> FlySpeed{};
    std::int32_t Level = 0;
    std::int32_t DropCount = 0;
    std::unique_ptr<TKaCounter> HoursCounter;
    std::unique_ptr<TKaCounter> MinutesCounter;
    std::unique_ptr<TKaCounter> SecondsCounter;
    std::int32_t TimeLeft = 0;
    // Clock values: compared only through wrap-safe differences.
    std::int32_t Deadline = 0;
    std::unique_ptr<TKaCounter> ScoreCounter;
    std::unique_ptr<TKaCounter> LevelCounter;
    TKaSpriteItem* PointsLabel = nullptr;
    TKaSpriteItem* TimeLabel = nullptr;
    std::int32_t Catches = 0;
    std::int32_t CaughtFly = 0;
    bool Pecking = false;
    std::unique_ptr<TKaScreen> Screen;
    std::unique_ptr<TKaSprite> MouthSprite;
    std::unique_ptr<TKaSprite> LevelSprite;
    TKaSpriteItem* BirdItem1 = nullptr;
    TKaSpriteItem* BirdItem2 = nullptr;
    TKaSpriteItem* PeckItem1 = nullptr;
    TKaSpriteItem* PeckItem2 = nullptr;
    TKaSpriteItem* PeckShown = nullptr;
    TKaSpriteItem* PeckNext = nullptr;
    TKaSpriteItem* DroppingItem = nullptr;
    // GroundDroppings[0]: the picture every ground mark is cloned from.
    std::unique_ptr<TKaSprite> GroundDroppingTemplate;
    // GroundDroppings[1..DropCount]: the marks landed in this level.
    TFlySlots<TKaSpriteItem*> GroundDroppings{};
    std::unique_ptr<TKaSound> WingSound;
    std::unique_ptr<TKaSound> DroppingSound;
    std::unique_ptr<TKaSound> PointSound;
    std::unique_ptr<TKaSound> WarningSound;
    std::unique_ptr<TKaDirectSound> SoundDevice;
    std::unique_ptr<TKaSpriteList> Sprites;
    std::int32_t FrameCount = 0;
    std::int32_t LastFrameTime = 0;
    std::int32_t SpeedX = 0;
    std::int32_t SpeedY = 0;
    std::int32_t DroppingSpeedX = 0;
    std::int32_t DroppingSpeedY = 0;
    std::int32_t DroppingTime = 0;
    TFlySlots<std::unique_ptr<TFly>> Flies1;
    TFlySlots<std::unique_ptr<TFly>> Flies2;

    // Start-up, teardown and the end of the program.
    void FormActivate(TObject* Sender);
    void FormDeactivate(TObject* Sender);
    void EndGame(TObject* Sender, std::uint16_t& Key, TShiftState Shift);
    // The application's OnException: an error out of any phase or frame handler is shown,
    // and the game then stands as after a start-up that failed, where space or Escape end
    // the program.
    void ApplicationError(TObject* Sender, const std::exception& E);

    // Phases and the frame loop.
    // The phase the handlers on the two hooks make; None before the first intro is
    // installed, and after a start-up that failed.
    TGamePhase Phase() const;
    void ShowLevelIntro(TObject* Sender, bool& Done);
    void WaitForNewLevel(TObject* Sender, std::uint16_t& Key, TShiftState Shift);
    void PlayFrame(TObject* Sender, bool& Done);
    void DrawBackground();
    void ShowTime(std::int32_t ms);
    void CountBonus();
    void ResetLevelState();
    void NextLevel();

    // Levels and scoring.
    void InitLevelTable();
    void AdvanceLevel();

    // The sprite set and the HUD.
    void LoadSprites();
    void LoadSounds();
    void CreateCounters();
    void FreeSprites();
    void FreeSounds();
    void FreeCounters();

    // Flies.
    void CreateFlies();
    void MoveFlies();
    void RemoveCaughtFly();

    // Bird flight and keys.
    void FlushKeys();
    void ReadKeys();
    void MoveBird();
    // The bird's move by its speed, landing on the ground line G and standing there until
    // Up lifts it: the rule of MoveBird, for any bird.
    static TBirdFlight FlyBird(const TBirdFlight& bird, std::int32_t G);
    static std::int32_t Interpolate(std::int32_t X0, std::int32_t Y0, std::int32_t X1,
                                    std::int32_t Y1, std::int32_t Y);
    // The bird's ground line: where it stands with its feet on the screen's bottom edge.
    std::int32_t GroundLine() const;

    // Beak and catching.
    // The mouth's picture lies this far below the bird's position.
    static constexpr std::int32_t MouthBelowBird = 4;
    void StartPeck();
    void PeckStep();
    void CheckCatch();

    // Droppings.
    void StartDropping();
    void MoveDropping();
    // The falling speed after the move DroppingTime of a fall, as MoveDropping makes it.
    static std::int32_t DroppingSpeedAfter(std::int32_t DroppingSpeedY, std::int32_t DroppingTime);
    // Whether a dropping of that height whose top stands at Y has reached the ground.
    static bool DroppingLanded(std::int32_t Y, std::int32_t Height);

private:
    // Frees every game object in the teardown's order; safe on a half-built game.
    void FreeGame();
    // The sprites and then the four counters drawn on the back buffer, the flip, and the
    // restore of the new back buffer, of the counters only when restoreCounters.
    void ShowFrame(bool restoreCounters);
};

// The main form, made by main.
extern TForm1* Form1;
