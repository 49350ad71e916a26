#pragma once
// The trace of a running game: the records that the simulator writes and that the real game
// writes with --trace, made by the one class, so that a replay's frames can be compared with
// the game it replays. It hears the game at a driver tap (platform/DriverTap.h), whichever
// driver runs the game.

#include "platform/DriverTap.h"
#include "trace/Phase.h"
#include "trace/Trace.h"

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

class TApplication;
class TForm1;

class TGameTrace : public TDriverListener {
public:
    // Records are stamped with clock(); without it, with the last clock reading the game
    // made, as a replay of its recording reads it.
    explicit TGameTrace(std::ostream& out, std::function<std::uint32_t()> clock = {})
        : Out(out), Clock(std::move(clock)) {}

    // From here on records are stamped as without a clock: a recording's trace is then the
    // game's own, whose records its replay gives exactly, where the clock given has moved on
    // before the game reads it.
    void StampWithReadings() { Clock = {}; }

    // The game the records describe; form is null until it is made.
    void Watch(const TApplication& app, const TForm1* form);

    // A phase record if the phase has changed.
    void NotePhase(std::int32_t clock);
    void Error(std::string_view message, std::int32_t clock);

    void ClockRead(std::uint32_t clock) override { LastClock = clock; }
    // One step of the message loop: the first flip in it is a frame, any more the steps of a
    // bonus count; flips outside a step are not the game's.
    void StepBegan() override;
    void StepEnded(TStepEnd end) override;
    void Presented(const TSurface& visible) override;
    void SoundCalled(std::string_view fileName, TSoundCall call) override;
    void ErrorShown(const std::string& message) override { Error(message, Now()); }

    TPhase Phase() const { return CurrentPhaseSeen; }
    std::int64_t FramesPlayed() const { return Frames; }
    // Whether the step under way, or the last one, played a frame.
    bool StepPlayedFrame() const { return FlipsInStep > 0; }
    // For records of the writer's own.
    TTrace& Writer() { return Out; }

private:
    std::int32_t Now() const { return static_cast<std::int32_t>(Clock ? Clock() : LastClock); }

    TTrace Out;
    std::function<std::uint32_t()> Clock;
    std::uint32_t LastClock = 0;
    const TApplication* App = nullptr;
    const TForm1* Form = nullptr;
    TPhase CurrentPhaseSeen = TPhase::None;
    bool InStep = false;
    std::int32_t FlipsInStep = 0;
    std::int64_t Frames = 0;
};
