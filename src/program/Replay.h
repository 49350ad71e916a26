#pragma once
// A recording played back in the game's own window: the game's clock, keys and seed come
// from the recording through a driver that stands for the player (the headless driver's
// script side, as the simulator gives it them), and its window and sound from the real
// driver, so every frame is the recorded one. The player's own keys only end it: Escape,
// or the window's close button.

#include "drivers/headless/HeadlessDriver.h"
#include "platform/Driver.h"
#include "trace/Script.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

class TApplication;

enum class TReplayPace {
    // As it was played, by the recording's clock.
    Recorded,
    // With no wait at all: as fast as the window shows the frames.
    AsFastAsShown,
};

class TReplay {
public:
    // The commands before start are given to the game at once, before it is made.
    TReplay(TRecording recording, TDriver& screen, TReplayPace pace);
    ~TReplay();
    TReplay(const TReplay&) = delete;
    TReplay& operator=(const TReplay&) = delete;

    // The driver the game is to play on.
    TDriver& Driver();
    // One turn of the loop: the game's next step when the recording's is due, else a wait
    // for it. Once the recording has ended, its last picture stays until space or Escape
    // (not when played as fast as shown). False when the replay is over.
    bool Step(TApplication& app);
    // The player ended the replay before the recording's end.
    bool EndedByPlayer() const { return PlayerEnded; }

private:
    class TReplayDriver;
    friend class TReplayDriver;

    // The commands up to the next step, and the step's millisecond on the recorded clock.
    void BeginStep();
    struct TNextStep {
        // The clock reading it begins with.
        std::uint32_t Clock = 0;
        // Keys or the close button are given to the game before it.
        bool GivesInput = false;
    };
    // Nothing when no step is left.
    std::optional<TNextStep> NextStep();
    // The screen's clock reading at which the recorded clock reads recorded.
    std::uint32_t ScreenTimeOf(std::uint32_t recorded) const;
    // Whether the step that reads next on the recorded clock is due on the screen's; if it
    // is not, the screen waits for it, or says when it is to be called again.
    bool KeepPace(const TNextStep& step);
    // The bonus count's waits take their time on the screen's clock too.
    void SleepUntilDue();
    // Escape or the close button on the screen ends the replay; every other key is ignored.
    void WatchPlayer();
    // The recording's last picture until space, Escape or the close button.
    bool Hold();

    TRecording Recording;
    TDriver& Screen;
    const TReplayPace Pace;
    THeadlessDriver Recorded;
    std::unique_ptr<TReplayDriver> Replaying;
    std::size_t Next = 0;
    // Of the step command under way.
    std::int64_t StepsLeft = 0;
    // The screen's and the recorded clock's readings at one moment: the pace is kept from
    // there.
    std::optional<std::uint32_t> ScreenBase;
    std::uint32_t RecordedBase = 0;
    // What the game's last yield said of its next work, on the recorded clock.
    std::optional<std::uint32_t> IdleUntil;
    bool PlayerEnded = false;
    bool Over = false;
    bool Announced = false;
};
