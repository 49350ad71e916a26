#pragma once
// The trace of a running game: the records that the simulator writes and that the real game
// writes with --trace, made by the one class, so that a replay's frames can be compared with
// the game it replays. Its events come from whichever driver runs the game.

#include "trace/Phase.h"
#include "trace/Trace.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

class TApplication;
class TForm1;

enum class TSoundCall { Play, Loop, Stop };

class TGameTrace {
public:
    explicit TGameTrace(std::ostream& out) : Out(out) {}

    // The game the records describe; form is null until it is made.
    void Watch(const TApplication& app, const TForm1* form);

    // One step of the message loop: the first flip in it is a frame, any more the steps of a
    // bonus count; flips outside a step are not the game's.
    void BeginStep();
    void EndStep(std::int32_t clock);
    // A phase record if the phase has changed.
    void NotePhase(std::int32_t clock);

    void Flipped(std::int32_t clock);
    void Sound(std::string_view fileName, TSoundCall call, std::int32_t clock);
    void Error(std::string_view message, std::int32_t clock);

    TPhase Phase() const { return CurrentPhaseSeen; }
    std::int64_t FramesPlayed() const { return Frames; }
    // Whether the step under way, or the last one, played a frame.
    bool StepPlayedFrame() const { return FlipsInStep > 0; }
    // For records of the writer's own.
    TTrace& Writer() { return Out; }

private:
    TTrace Out;
    const TApplication* App = nullptr;
    const TForm1* Form = nullptr;
    TPhase CurrentPhaseSeen = TPhase::None;
    bool InStep = false;
    std::int32_t FlipsInStep = 0;
    std::int64_t Frames = 0;
};
