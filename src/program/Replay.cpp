#include "program/Replay.h"

#include "platform/Application.h"
#include "platform/ForwardingDriver.h"
#include "platform/VirtualKeys.h"

#include <cstdio>

namespace {

// A replay this far behind its pace (a window being moved, an error box) goes on from where
// it is rather than hurrying to catch up.
constexpr std::int32_t MostBehind = 250;
// The most steps of the game one turn of the loop takes at the recorded pace.
constexpr int MostStepsATurn = 100;

bool EndsReplay(const TMessage& message) {
    return message.Kind == TMessage::TKind::Close ||
           (message.Kind == TMessage::TKind::KeyDown && message.Key == VK_ESCAPE);
}

} // namespace

// The game's driver during a replay: time, keys and seed as recorded, the rest the screen's.
// A step of the loop begins at its first look for a message, as the journal marks it.
class TReplay::TReplayDriver : public TForwardingDriver {
public:
    explicit TReplayDriver(TReplay& replay) : TForwardingDriver(replay.Screen), Replay(replay) {}

    TKeyboard& Keyboard() override { return Replay.Recorded.Keyboard(); }

    std::uint32_t Clock() override { return Replay.Recorded.Clock(); }
    void Sleep(std::uint32_t ms) override {
        Replay.Recorded.Sleep(ms);
        Replay.SleepUntilDue();
    }
    std::uint32_t TimeOfDay() override { return Replay.Recorded.TimeOfDay(); }

    bool PeekMessage(TMessage& message) override {
        if (!Replay.PlayerEnded && !InStep) {
            InStep = true;
            Replay.BeginStep();
        }
        Replay.WatchPlayer();
        if (Replay.PlayerEnded) {
            // The loop ends at once, as it does on the quit message.
            if (QuitGiven) {
                return false;
            }
            QuitGiven = true;
            message = TMessage{TMessage::TKind::Quit, 0};
            return true;
        }
        return Replay.Recorded.PeekMessage(message);
    }
    // The replay keeps the pace between the loop's steps (TReplay::Step).
    void WaitMessage() override {
        InStep = false;
        Replay.IdleUntil.reset();
    }
    void YieldIdle(std::optional<std::uint32_t> idleUntil) override {
        InStep = false;
        Replay.IdleUntil = idleUntil;
    }
    void PostQuit() override { Replay.Recorded.PostQuit(); }

private:
    TReplay& Replay;
    bool InStep = false;
    bool QuitGiven = false;
};

TReplay::TReplay(TRecording recording, TDriver& screen, TReplayPace pace)
    : Recording(std::move(recording)), Screen(screen), Pace(pace),
      Replaying(std::make_unique<TReplayDriver>(*this)) {
    for (const TRecordedCommand& command : Recording.BeforeStart) {
        GiveToDriver(command, Recorded);
    }
}

TReplay::~TReplay() = default;

TDriver& TReplay::Driver() {
    return *Replaying;
}

void TReplay::BeginStep() {
    while (StepsLeft == 0 && Next < Recording.Played.size()) {
        const TRecordedCommand& command = Recording.Played[Next++];
        if (command.Kind == TRecordedCommand::TKind::Step) {
            StepsLeft = command.Value;
        } else {
            GiveToDriver(command, Recorded);
        }
    }
    // A step of the simulator: the clock moves on by a millisecond, then the loop steps.
    if (StepsLeft > 0) {
        --StepsLeft;
        Recorded.Advance(1);
    }
}

std::optional<TReplay::TNextStep> TReplay::NextStep() {
    std::uint32_t clock = Recorded.Clock();
    if (StepsLeft > 0) {
        return TNextStep{clock + 1, false};
    }
    bool given = false;
    for (std::size_t i = Next; i < Recording.Played.size(); ++i) {
        const TRecordedCommand& command = Recording.Played[i];
        if (command.Kind == TRecordedCommand::TKind::Clock) {
            clock = static_cast<std::uint32_t>(command.Value);
        } else if (command.Kind == TRecordedCommand::TKind::Step) {
            if (command.Value > 0) {
                return TNextStep{clock + 1, given};
            }
        } else {
            given = true;
        }
    }
    return std::nullopt;
}

std::uint32_t TReplay::ScreenTimeOf(std::uint32_t recorded) const {
    return ScreenBase.value_or(0) + (recorded - RecordedBase);
}

void TReplay::SleepUntilDue() {
    if (Pace != TReplayPace::Recorded || !ScreenBase) {
        return;
    }
    const auto ahead = static_cast<std::int32_t>(ScreenTimeOf(Recorded.Clock()) - Screen.Clock());
    if (ahead > 0) {
        Screen.Sleep(static_cast<std::uint32_t>(ahead));
    }
}

void TReplay::WatchPlayer() {
    TMessage message;
    while (Screen.PeekMessage(message)) {
        if (EndsReplay(message)) {
            PlayerEnded = true;
        }
    }
}

bool TReplay::Step(TApplication& app) {
    if (Over) {
        return Hold();
    }
    // Every step that is due in one turn: a page's loop turns no more often than its
    // timers allow, a few milliseconds apart, and a recording has a step every millisecond.
    for (int steps = 0; steps < MostStepsATurn; ++steps) {
        WatchPlayer();
        if (!PlayerEnded) {
            const std::optional<TNextStep> next = NextStep();
            if (!next) {
                // The recording ends here; the game, as it stands, is not played on.
                Over = true;
                return Hold();
            }
            if (Pace == TReplayPace::Recorded && !KeepPace(*next)) {
                return true;
            }
        }
        if (!app.Step()) {
            // The loop has ended: on Escape, or as the recorded game ended.
            if (PlayerEnded) {
                return false;
            }
            Over = true;
            return Hold();
        }
        if (Pace == TReplayPace::AsFastAsShown) {
            return true;
        }
    }
    Screen.YieldIdle(std::nullopt);
    return true;
}

bool TReplay::KeepPace(const TNextStep& step) {
    const std::uint32_t next = step.Clock;
    // The game said it has nothing to do before IdleUntil: the steps before then are taken
    // at once, so that the one that plays the frame is taken when it is due, not a page's
    // timer or more late.
    if (IdleUntil && !step.GivesInput && static_cast<std::int32_t>(next - *IdleUntil) < 0) {
        return true;
    }
    const std::uint32_t now = Screen.Clock();
    const auto ahead = ScreenBase ? static_cast<std::int32_t>(ScreenTimeOf(next) - now) : 0;
    // From the first step on, and again after a clock set back or a long hold-up.
    if (!ScreenBase || static_cast<std::int32_t>(next - RecordedBase) < 0 || ahead < -MostBehind) {
        ScreenBase = now;
        RecordedBase = next;
        return true;
    }
    if (ahead <= 0) {
        return true;
    }
    // A picture the window lost (Alt+Enter, an expose) is shown again meanwhile.
    Screen.Display().PresentIfChanged();
    Screen.YieldIdle(ScreenTimeOf(next));
    return false;
}

bool TReplay::Hold() {
    if (Pace == TReplayPace::AsFastAsShown) {
        return false;
    }
    static constexpr const char* Ended =
        "brenol: the recording has ended; space or Escape closes the window\n";
    if (!Announced) {
        Announced = true;
        std::fputs(Ended, stderr);
        std::fflush(stderr);
    }
    TMessage message;
    while (Screen.PeekMessage(message)) {
        if (EndsReplay(message) ||
            (message.Kind == TMessage::TKind::KeyDown && message.Key == VK_SPACE)) {
            return false;
        }
    }
    Screen.Display().PresentIfChanged();
    Screen.WaitMessage();
    return true;
}
