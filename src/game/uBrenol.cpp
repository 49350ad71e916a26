#include "game/uBrenol.h"

#include "engine/KaScreen2.h"
#include "engine/KaSprite2.h"
#include "game/Muha.h"
#include "hud/KaCounter.h"
#include "platform/Application.h"
#include "platform/Extended.h"
#include "platform/Platform.h"
#include "platform/Round.h"
#include "platform/VirtualKeys.h"
#include "sound/KaSound.h"

#include <algorithm>

TForm1* Form1 = nullptr;

namespace {

constexpr std::int32_t ScreenWidth = 640;
constexpr std::int32_t ScreenHeight = 480;
constexpr TRect FlyBounds{10, 70, 630, 300};
constexpr std::int32_t BirdStartX = 320;
constexpr std::int32_t BirdStartY = 240;

// A frame is due once this much time has passed: as the difference is whole, 34 ms.
constexpr long double FrameInterval = 100.0L / 3.0L;
// The first whole number of milliseconds that is not less than FrameInterval.
constexpr std::int32_t FrameDue = 34;
static_assert(FrameDue >= FrameInterval && FrameDue - 1 < FrameInterval);
// The bonus count waits longer than this between its steps.
constexpr std::int32_t BonusStepWait = 20;
constexpr std::int32_t DroppingSpeedLimit = 1000;

// Clock values are 32-bit counts that wrap; differences are taken modulo 2^32, so a
// level that starts just before the wrap still lasts its whole time limit.
std::int32_t ClockSince(std::int32_t later, std::int32_t earlier) {
    return ClockDiff(static_cast<std::uint32_t>(later), static_cast<std::uint32_t>(earlier));
}

std::int32_t ClockAfter(std::int32_t clock, std::int32_t ms) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(clock) +
                                     static_cast<std::uint32_t>(ms));
}

// Positions and speeds have no limit, but they must not overflow.
std::int32_t Add(std::int32_t a, std::int32_t b) {
    return Saturate(std::int64_t{a} + b);
}

bool IsOdd(std::int32_t n) {
    return n % 2 != 0;
}

// Of a pair of pictures at one place, the first is shown in odd frames and the second in
// even ones; each is restored in the frame after it was drawn, when its buffer is back.
void ShowByFrameParity(std::int32_t frame, TKaSpriteItem& first, TKaSpriteItem& second) {
    first.Visible = IsOdd(frame);
    first.Restorable = !first.Visible;
    second.Visible = !first.Visible;
    second.Restorable = !first.Restorable;
}

std::unique_ptr<TKaSprite> LoadSprite(TDirectDraw& directDraw, const char* fileName) {
    auto sprite = std::make_unique<TKaSprite>(directDraw);
    sprite->LoadFromFile(fileName);
    sprite->SetColorKey(0);
    return sprite;
}

} // namespace

TForm1::TForm1(TApplication& application) : TForm(application) {
    Left = 210;
    Top = 117;
    BorderStyle = TBorderStyle::bsNone;
    Caption = "Form1";
    ClientWidth = 688;
    ClientHeight = 453;
    PixelsPerInch = 96;
    TextHeight = 13;
    OnActivate = TNotifyEvent(this, &TForm1::FormActivate);
    OnDeactivate = TNotifyEvent(this, &TForm1::FormDeactivate);
    OnKeyDown = TKeyEvent(this, &TForm1::EndGame);
    application.OnException = TExceptionEvent(this, &TForm1::ApplicationError);
}

TForm1::~TForm1() {
    if (Application != nullptr &&
        Application->OnException == TExceptionEvent(this, &TForm1::ApplicationError)) {
        Application->OnException = {};
    }
    FreeGame();
    if (Form1 == this) {
        Form1 = nullptr;
    }
}

// ---------------------------------------------------------------------------------------
// Start-up, teardown and the end of the program

void TForm1::FormActivate(TObject*) {
    Randomize();
    Level = 1;
    ResetLevelState();
    InitLevelTable();
    Screen = std::make_unique<TKaScreen>(*this, ScreenWidth, ScreenHeight, 8);
    Screen->LoadPalette("Images\\Ozadje.bmp");
    Sprites = std::make_unique<TKaSpriteList>();
    LoadSprites();
    SoundDevice = std::make_unique<TKaDirectSound>(Handle());
    LoadSounds();
    CreateCounters();
    Application->OnIdle = TIdleEvent(this, &TForm1::ShowLevelIntro);
}

void TForm1::FormDeactivate(TObject*) {
    // Nothing may reach the freed objects afterwards, so the phase handlers go first.
    Application->OnIdle = {};
    OnKeyDown = {};
    FreeGame();
}

void TForm1::FreeGame() {
    for (std::int32_t k = 1; k <= MaxFlies; ++k) {
        Flies1[k].reset();
        Flies2[k].reset();
    }
    FreeSprites();
    FreeSounds();
    FreeCounters();
    // The list frees its items and their sprites, the flies' and the marks' among them.
    Sprites.reset();
    PointsLabel = TimeLabel = BirdItem1 = BirdItem2 = nullptr;
    PeckItem1 = PeckItem2 = PeckShown = PeckNext = DroppingItem = nullptr;
    GroundDroppings.fill(nullptr);
    // The sounds are gone before their device, and the screen is the last to go.
    SoundDevice.reset();
    Screen.reset();
}

void TForm1::EndGame(TObject*, std::uint16_t& Key, TShiftState) {
    if (Key == VK_SPACE || Key == VK_ESCAPE) {
        Close();
    }
}

void TForm1::ApplicationError(TObject*, const std::exception& E) {
    Application->ShowException(E);
    // Whatever was under way stops where it failed; only the way out is left. Without it a
    // picture lost between levels would leave no handler on either hook.
    Application->OnIdle = {};
    OnKeyDown = TKeyEvent(this, &TForm1::EndGame);
}

// ---------------------------------------------------------------------------------------
// Phases and the frame loop

TGamePhase TForm1::Phase() const {
    // An event names the object it calls, which for these is this form.
    auto* self = const_cast<TForm1*>(this);
    const TIdleEvent idle = Application->OnIdle;
    if (idle == TIdleEvent(self, &TForm1::ShowLevelIntro)) {
        return TGamePhase::Intro;
    }
    if (idle == TIdleEvent(self, &TForm1::PlayFrame)) {
        return TGamePhase::Play;
    }
    if (idle) {
        return TGamePhase::None;
    }
    if (OnKeyDown == TKeyEvent(self, &TForm1::WaitForNewLevel)) {
        return TGamePhase::Waiting;
    }
    // EndGame is also the handler of a start-up that failed before any level was played.
    if (OnKeyDown == TKeyEvent(self, &TForm1::EndGame) && FrameCount > 0) {
        return TGamePhase::GameOver;
    }
    return TGamePhase::None;
}

void TForm1::ShowLevelIntro(TObject*, bool& Done) {
    Done = false;
    if (Cursor() != crNone) {
        SetCursor(crNone);
    }
    DrawBackground();
    LevelCounter->SetValue(Level);
    LevelCounter->Draw(*Screen->FrontBuffer);
    LevelSprite->Draw(*Screen->FrontBuffer);
    Application->OnIdle = {};
    OnKeyDown = TKeyEvent(this, &TForm1::WaitForNewLevel);
}

void TForm1::DrawBackground() {
    TKaSprite background(*Screen->DirectDraw);
    background.LoadFromFile("Images\\Ozadje.bmp");
    background.Draw(*Screen->FrontBuffer);
    background.Draw(*Screen->BackBuffer);
    background.Draw(*Screen->OffScreenBuffer);
}

void TForm1::WaitForNewLevel(TObject*, std::uint16_t& Key, TShiftState) {
    if (Key != VK_SPACE) {
        return;
    }
    OnKeyDown = {};
    Application->OnIdle = TIdleEvent(this, &TForm1::PlayFrame);
    LevelSprite->Restore(*Screen->FrontBuffer);
    LevelCounter->Restore(*Screen->FrontBuffer);
}

void TForm1::PlayFrame(TObject*, bool& Done) {
    Done = false;
    const auto now = static_cast<std::int32_t>(timeGetTime());
    if (FrameCount > 0) {
        if (ClockSince(now, LastFrameTime) < 0) {
            LastFrameTime = now;
        }
        if (static_cast<long double>(ClockSince(now, LastFrameTime)) < FrameInterval) {
            // Nothing changes before then: the loop may let the processor rest.
            Application->IdleUntil(static_cast<std::uint32_t>(ClockAfter(LastFrameTime, FrameDue)));
            return;
        }
    } else {
        Deadline = ClockAfter(now, TimeLimit[Level]);
        WingSound->Play(true);
        // Nothing drawn in every frame may be restored after the first frame's flip: the
        // buffer then at the back never carried it.
        PointsLabel->Restorable = false;
        TimeLabel->Restorable = false;
    }
    LastFrameTime = now;
    ++FrameCount;
    if (FrameCount == 2) {
        PointsLabel->Restorable = true;
        TimeLabel->Restorable = true;
    }
    ReadKeys();
    ShowTime(ClockSince(Deadline, now));
    MoveFlies();
    MoveBird();
    MoveDropping();

    // Nothing drawn in every frame may be restored after the first frame's flip.
    ShowFrame(FrameCount != 1);
    RemoveCaughtFly();

    if (!Application->OnIdle) {
        // The last dropping landed in this frame: the level is won, even if the time ran out.
        TimeLeft = ClockSince(Deadline, now);
        WingSound->Stop();
        CountBonus();
        NextLevel();
    } else if (ClockSince(now, Deadline) >= 0) {
        Application->OnIdle = {};
        WingSound->Stop();
        OnKeyDown = TKeyEvent(this, &TForm1::EndGame);
    }
}

void TForm1::ShowFrame(bool restoreCounters) {
    TSurface& back = *Screen->BackBuffer;
    TKaCounter* const counters[] = {ScoreCounter.get(), HoursCounter.get(), MinutesCounter.get(),
                                    SecondsCounter.get()};
    Sprites->DrawAll(back);
    // The counters lie above every sprite.
    for (TKaCounter* counter : counters) {
        counter->Draw(back);
    }
    Screen->Flip();
    // The new back buffer gets back what was drawn on it the frame before: counters first.
    if (restoreCounters) {
        for (TKaCounter* counter : counters) {
            counter->Restore(back);
        }
    }
    Sprites->RestoreAll(back);
}

void TForm1::ShowTime(std::int32_t ms) {
    // Rounded up to whole seconds in extended precision, where 10 ms over a second is a
    // tie that the arithmetic decides.
    static const TExtended Thousandth = TExtended(1) / TExtended(1000);
    static const TExtended Nudge = TExtended(49) / TExtended(100);
    const std::int32_t secs = Round(TExtended(ms) * Thousandth + Nudge);
    HoursCounter->SetValue(secs / 3600);
    const std::int32_t rest = secs % 3600;
    MinutesCounter->SetValue(rest / 60);
    const std::int32_t s = rest % 60;
    if (s != SecondsCounter->Value && secs <= 10 && Application->OnIdle) {
        WarningSound->Play(false);
    }
    SecondsCounter->SetValue(s);
}

void TForm1::CountBonus() {
    PointSound->Play(true);
    std::int64_t n = TimeLeft;
    const std::int64_t r = n % 1000;
    if (r != 0) {
        n = n + 1000 - r;
    }
    do {
        const std::uint32_t t0 = timeGetTime();
        // One sleep for what is left of the wait: a browser's sleeps are a few ms at least.
        for (std::int32_t waited = ClockDiff(timeGetTime(), t0); waited <= BonusStepWait;
             waited = ClockDiff(timeGetTime(), t0)) {
            Sleep(static_cast<std::uint32_t>(BonusStepWait + 1 - waited));
        }
        ScoreCounter->SetValue(Saturate(std::int64_t{ScoreCounter->Value} + BonusPoints[Level]));
        n -= 1000;
        ShowTime(Saturate(n));
        ShowFrame(true);
    } while (n > 0);
    PointSound->Stop();
}

void TForm1::ResetLevelState() {
    DropCount = 0;
    FrameCount = 0;
    Catches = 0;
    CaughtFly = 0;
    Pecking = false;
    SpeedX = 0;
    SpeedY = 0;
}

void TForm1::NextLevel() {
    AdvanceLevel();
    for (std::int32_t k = 1; k <= DropCount; ++k) {
        Sprites->Remove(GroundDroppings[k]);
        GroundDroppings[k] = nullptr;
    }
    TSurface& back = *Screen->BackBuffer;
    ScoreCounter->Restore(back);
    HoursCounter->Restore(back);
    MinutesCounter->Restore(back);
    SecondsCounter->Restore(back);
    // The bird's sprites start the next level with nothing saved.
    while (BirdItem1->Sprite->SavedCount > 0) {
        BirdItem1->Sprite->Restore(back);
    }
    while (BirdItem2->Sprite->SavedCount > 0) {
        BirdItem2->Sprite->Restore(back);
    }
    ResetLevelState();
    BirdItem1->X = BirdItem2->X = BirdStartX;
    BirdItem1->Y = BirdItem2->Y = BirdStartY;
    CreateFlies();
    Application->OnIdle = TIdleEvent(this, &TForm1::ShowLevelIntro);
}

// ---------------------------------------------------------------------------------------
// Levels and scoring

void TForm1::InitLevelTable() {
    for (std::int32_t L = 1; L <= LevelCount; ++L) {
        HitPoints[L] = 20 * L;
        MissPoints[L] = -(20 * L) / 10;
        BonusPoints[L] = L;
        TimeLimit[L] = 300000;
        FlyCount[L] = 5 * L;
        FlySpeed[L] = static_cast<double>(L * 0.2L);
    }
}

// Below level 10 the level rises; level 10 is then played again and again, harder.
void TForm1::AdvanceLevel() {
    if (Level < LevelCount) {
        ++Level;
        return;
    }
    HitPoints[LevelCount] = Add(HitPoints[LevelCount], 10);
    MissPoints[LevelCount] = Add(MissPoints[LevelCount], -1);
    BonusPoints[LevelCount] = Add(BonusPoints[LevelCount], 1);
    FlySpeed[LevelCount] = static_cast<double>(FlySpeed[LevelCount] + 0.2L);
    if (FlyCount[LevelCount] < MaxFlies) {
        ++FlyCount[LevelCount];
    }
}

// ---------------------------------------------------------------------------------------
// The sprite set and the HUD

void TForm1::LoadSprites() {
    TDirectDraw& dd = *Screen->DirectDraw;

    LevelSprite = LoadSprite(dd, "Images\\Stopnja.bmp");
    LevelSprite->MoveTo(238, 220);

    auto sprite = LoadSprite(dd, "Images\\Tocke.bmp");
    sprite->MoveTo(500, 5);
    PointsLabel = Sprites->Add(std::move(sprite));

    sprite = LoadSprite(dd, "Images\\Cas.bmp");
    sprite->MoveTo(20, 5);
    TimeLabel = Sprites->Add(std::move(sprite));

    sprite = LoadSprite(dd, "Images\\Brenol1.bmp");
    sprite->MoveTo(BirdStartX, BirdStartY);
    BirdItem1 = Sprites->Add(std::move(sprite));

    sprite = LoadSprite(dd, "Images\\Brenol2.bmp");
    sprite->MoveTo(BirdStartX, BirdStartY);
    BirdItem2 = Sprites->Add(std::move(sprite));
    BirdItem2->Visible = false;

    PeckItem1 = Sprites->Add(LoadSprite(dd, "Images\\BrenolO1.bmp"));
    PeckItem1->Visible = false;
    PeckItem2 = Sprites->Add(LoadSprite(dd, "Images\\BrenolO2.bmp"));
    PeckItem2->Visible = false;

    CreateFlies();

    DroppingItem = Sprites->Add(LoadSprite(dd, "Images\\Drek.bmp"));
    DroppingItem->Visible = false;

    MouthSprite = LoadSprite(dd, "Images\\Usta.bmp");
    GroundDroppingTemplate = LoadSprite(dd, "Images\\DrekTla.bmp");
}

void TForm1::LoadSounds() {
    TSoundDevice& device = *SoundDevice->Device;
    WingSound = std::make_unique<TKaSound>(device, "Sounds\\Perut.snd");
    DroppingSound = std::make_unique<TKaSound>(device, "Sounds\\Drek.snd");
    PointSound = std::make_unique<TKaSound>(device, "Sounds\\Tocka.snd");
    WarningSound = std::make_unique<TKaSound>(device, "Sounds\\Opozorilo.snd");
}

void TForm1::CreateCounters() {
    TDirectDraw& dd = *Screen->DirectDraw;
    auto make = [&dd](bool leadingZeros, std::int32_t x, std::int32_t y, std::int32_t min,
                      std::int32_t max) {
        auto counter = std::make_unique<TKaCounter>(dd, "Images\\Stevilke.bmp");
        counter->SetLeadingZeros(leadingZeros);
        counter->SetPosition(x, y);
        counter->SetRange(min, max);
        counter->SetColorKey(0);
        return counter;
    };
    ScoreCounter = make(true, 480, 30, -999999, 999999);
    HoursCounter = make(true, 20, 30, 0, 99);
    const std::int32_t gw = HoursCounter->GlyphWidth;
    MinutesCounter = make(true, 20 + 3 * gw, 30, 0, 99);
    SecondsCounter = make(true, 20 + 6 * gw, 30, 0, 99);
    LevelCounter = make(false, 170, 220, 0, 999);
}

void TForm1::FreeSprites() {
    GroundDroppingTemplate.reset();
    MouthSprite.reset();
    LevelSprite.reset();
}

void TForm1::FreeSounds() {
    WingSound.reset();
    DroppingSound.reset();
    PointSound.reset();
    WarningSound.reset();
}

void TForm1::FreeCounters() {
    ScoreCounter.reset();
    HoursCounter.reset();
    MinutesCounter.reset();
    SecondsCounter.reset();
    LevelCounter.reset();
}

// ---------------------------------------------------------------------------------------
// Flies

void TForm1::CreateFlies() {
    const std::int32_t n = std::min(FlyCount[Level], MaxFlies);
    TDirectDraw& dd = *Screen->DirectDraw;
    // Every first picture before any second one: the random paths are drawn in this order.
    for (std::int32_t k = 1; k <= n; ++k) {
        auto sprite = LoadSprite(dd, "Images\\Muha1.bmp");
        Flies1[k] = std::make_unique<TFly>(FlyBounds, FlySpeed[Level]);
        Flies1[k]->Item = Sprites->Add(std::move(sprite));
    }
    for (std::int32_t k = 1; k <= n; ++k) {
        auto sprite = LoadSprite(dd, "Images\\Muha2.bmp");
        Flies2[k] = std::make_unique<TFly>(FlyBounds, FlySpeed[Level]);
        Flies2[k]->Item = Sprites->Add(std::move(sprite));
    }
}

void TForm1::MoveFlies() {
    for (std::int32_t k = 1; k <= std::min(FlyCount[Level], MaxFlies); ++k) {
        if (!Flies1[k]) {
            continue;
        }
        // Only the first of a pair flies its path; the second follows it.
        Flies1[k]->Move();
        TKaSpriteItem& first = *Flies1[k]->Item;
        TKaSpriteItem& second = *Flies2[k]->Item;
        second.X = first.X;
        second.Y = first.Y;
        ShowByFrameParity(FrameCount, first, second);
    }
}

void TForm1::RemoveCaughtFly() {
    if (CaughtFly == 0) {
        return;
    }
    const std::int32_t k = CaughtFly;
    Sprites->Remove(Flies1[k]->Item);
    Sprites->Remove(Flies2[k]->Item);
    Flies1[k].reset();
    Flies2[k].reset();
    CaughtFly = 0;
}

// ---------------------------------------------------------------------------------------
// Bird flight and keys

void TForm1::FlushKeys() {
    for (const std::uint16_t key : {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN, VK_CONTROL, VK_ESCAPE}) {
        GetAsyncKeyState(key);
    }
}

void TForm1::ReadKeys() {
    // Keys pressed before the level began have no effect.
    if (FrameCount == 1) {
        FlushKeys();
        return;
    }
    // One key a frame, the first found pressed in this order.
    if (GetAsyncKeyState(VK_LEFT) != 0) {
        SpeedX = Add(SpeedX, -1);
    } else if (GetAsyncKeyState(VK_RIGHT) != 0) {
        SpeedX = Add(SpeedX, 1);
    } else if (GetAsyncKeyState(VK_UP) != 0) {
        SpeedY = Add(SpeedY, -1);
    } else if (GetAsyncKeyState(VK_DOWN) != 0) {
        SpeedY = Add(SpeedY, 1);
    } else if (GetAsyncKeyState(VK_CONTROL) != 0) {
        StartPeck();
    } else if (GetAsyncKeyState(VK_ESCAPE) != 0) {
        Close();
    }
}

std::int32_t TForm1::GroundLine() const {
    return ScreenHeight - BirdItem1->Sprite->Height;
}

TBirdFlight TForm1::FlyBird(const TBirdFlight& bird, std::int32_t G) {
    const std::int32_t X0 = bird.X;
    const std::int32_t Y0 = bird.Y;
    std::int32_t NX = Add(X0, bird.SpeedX);
    std::int32_t NY = Add(Y0, bird.SpeedY);
    TBirdFlight next = bird;
    // Standing on the ground: only Up lifts the bird.
    if (Y0 == G && NY >= Y0) {
        NX = X0;
        NY = Y0;
        next.SpeedX = 0;
        next.SpeedY = 0;
    }
    if (NY == Y0 || NY < G) {
        next.Y = NY;
        next.X = NX;
    } else {
        // Landing: where this frame's path crosses the ground line.
        next.Y = G;
        next.X = Interpolate(X0, Y0, NX, NY, G);
        next.SpeedY = 0;
        next.SpeedX = 0;
    }
    return next;
}

void TForm1::MoveBird() {
    const TBirdFlight moved = FlyBird({BirdItem1->X, BirdItem1->Y, SpeedX, SpeedY}, GroundLine());
    BirdItem1->X = moved.X;
    BirdItem1->Y = moved.Y;
    SpeedX = moved.SpeedX;
    SpeedY = moved.SpeedY;
    BirdItem2->Y = BirdItem1->Y;
    BirdItem2->X = BirdItem1->X;
    if (Pecking) {
        PeckStep();
    }
    if (!Pecking) {
        ShowByFrameParity(FrameCount, *BirdItem1, *BirdItem2);
    }
}

std::int32_t TForm1::Interpolate(std::int32_t X0, std::int32_t Y0, std::int32_t X1, std::int32_t Y1,
                                 std::int32_t Y) {
    const TExtended quotient = TExtended(std::int64_t{Y} - Y0) / TExtended(std::int64_t{Y1} - Y0);
    return Saturate(std::int64_t{X0} + Round(quotient * TExtended(std::int64_t{X1} - X0)));
}

// ---------------------------------------------------------------------------------------
// Beak and catching

void TForm1::StartPeck() {
    if (Pecking || DroppingItem->Visible) {
        return;
    }
    Pecking = true;
    BirdItem1->Visible = false;
    BirdItem2->Visible = false;
    // The first pictures are shown only in odd frames and the second only in even ones,
    // before, during and after the sequence.
    if (IsOdd(FrameCount)) {
        BirdItem1->Restorable = false;
        PeckShown = PeckItem1;
        PeckNext = PeckItem2;
    } else {
        BirdItem1->Restorable = true;
        PeckShown = PeckItem2;
        PeckNext = PeckItem1;
    }
    BirdItem2->Restorable = !BirdItem1->Restorable;
}

// One frame of the beak sequence; its phase is read from the open-beak pictures' flags.
void TForm1::PeckStep() {
    const std::int32_t x = BirdItem1->X;
    const std::int32_t y = BirdItem1->Y;
    if (!PeckShown->Visible && !PeckNext->Visible) {
        PeckShown->X = x;
        PeckShown->Y = y;
        PeckShown->Visible = true;
        PeckShown->Restorable = false;
    } else if (PeckShown->Visible) {
        PeckNext->X = x;
        PeckNext->Y = y;
        PeckShown->Visible = false;
        PeckShown->Restorable = true;
        PeckNext->Visible = true;
        PeckNext->Restorable = false;
    } else {
        PeckNext->Visible = false;
        PeckNext->Restorable = true;
        Pecking = false;
        CheckCatch();
    }
}

void TForm1::CheckCatch() {
    MouthSprite->X = BirdItem1->X;
    MouthSprite->Y = Add(BirdItem1->Y, MouthBelowBird);
    for (std::int32_t k = 1; k <= std::min(FlyCount[Level], MaxFlies); ++k) {
        if (!Flies1[k]) {
            continue;
        }
        if (!Flies1[k]->HitTest(*MouthSprite) && !Flies2[k]->HitTest(*MouthSprite)) {
            continue;
        }
        // The lowest-index fly under the mouth is caught, and only that one.
        Flies1[k]->Item->Visible = false;
        Flies1[k]->Item->Restorable = true;
        Flies2[k]->Item->Visible = false;
        Flies2[k]->Item->Restorable = true;
        CaughtFly = k;
        ScoreCounter->SetValue(Saturate(std::int64_t{ScoreCounter->Value} + HitPoints[Level]));
        StartDropping();
        ++Catches;
        return;
    }
    ScoreCounter->SetValue(Saturate(std::int64_t{ScoreCounter->Value} + MissPoints[Level]));
}

// ---------------------------------------------------------------------------------------
// Droppings

void TForm1::StartDropping() {
    if (DroppingItem->Visible) {
        return;
    }
    DroppingSound->Play(false);
    DroppingItem->Visible = true;
    DroppingSpeedX = SpeedX;
    DroppingSpeedY = SpeedY;
    DroppingItem->X = Add(BirdItem1->X, 41);
    DroppingItem->Y = Add(BirdItem1->Y, 25);
    DroppingTime = 0;
}

void TForm1::MoveDropping() {
    if (!DroppingItem->Visible) {
        return;
    }
    DroppingTime = Add(DroppingTime, 1);
    // In the first frame of a fall nothing of the dropping is restored.
    if (DroppingTime == 1) {
        DroppingItem->Restorable = false;
    } else if (DroppingTime == 2) {
        DroppingItem->Restorable = true;
    }
    DroppingSpeedY = DroppingSpeedAfter(DroppingSpeedY, DroppingTime);
    DroppingItem->X = Add(DroppingItem->X, DroppingSpeedX);
    DroppingItem->Y = Add(DroppingItem->Y, DroppingSpeedY);
    if (!DroppingLanded(DroppingItem->Y, DroppingItem->Sprite->Height)) {
        return;
    }
    // Landed: a mark centred under the dropping stays on the ground until the level ends.
    DroppingItem->Visible = false;
    TKaSprite& mark = *GroundDroppingTemplate;
    mark.X =
        Saturate(std::int64_t{DroppingItem->X} + DroppingItem->Sprite->Width / 2 - mark.Width / 2);
    mark.Y = ScreenHeight - mark.Height;
    if (DropCount < MaxFlies) {
        ++DropCount;
        GroundDroppings[DropCount] = Sprites->Add(mark.Clone());
    }
    if (FlyCount[Level] == Catches) {
        Application->OnIdle = {};
    }
}

std::int32_t TForm1::DroppingSpeedAfter(std::int32_t DroppingSpeedY, std::int32_t DroppingTime) {
    static const TExtended Fifth = TExtended(1) / TExtended(5);
    const std::int64_t growth = Round(TExtended(DroppingTime) * Fifth);
    return Saturate(std::min<std::int64_t>(DroppingSpeedY + growth, DroppingSpeedLimit));
}

bool TForm1::DroppingLanded(std::int32_t Y, std::int32_t Height) {
    return Y >= ScreenHeight - Height;
}
