/*
 * Runs a script against the game: Run reads a line, has it parsed into a command, and Execute
 * hands that to the Perform overload for its type. Commands that let time pass go through Step,
 * which advances the rig and then gives the autopilot its turn. Presented is called back while the
 * game runs and checks the picture; a mismatch is stored in ScreenFailure and raised by the
 * stepping command afterwards. Start has to come before the commands that need the form.
 */
#include "Simulator.h"

#include "Shot.h"
#include "trace/StateDump.h"

#include "game/Muha.h"
#include "game/uBrenol.h"
#include "hud/KaCounter.h"
#include "platform/VirtualKeys.h"

#include <initializer_list>
#include <utility>
#include <variant>

namespace {

// frames N waits at most this many frame intervals for each frame.
constexpr std::int64_t FrameBound = 100 * 34;
// until waits at most 10 minutes of clock.
constexpr std::int64_t PhaseBound = 600000;

// Stands in when the display has no palette: index 128 becomes the grey 128,128,128, so a shot
// still shows distinct pixels.
TPaletteEntries GreyPalette() {
    TPaletteEntries palette{};
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const auto level = static_cast<std::uint8_t>(i);
        palette[i] = {level, level, level, 0};
    }
    return palette;
}

} // namespace

// The trace's clock and the autopilot both use Rig, which must therefore stay declared ahead of
// them. The trace is registered before this object, which lets it hear each event first.
TSimulator::TSimulator(std::ostream& trace, std::filesystem::path shotFolder)
    : Trace(trace, [this] { return Rig.Driver.Clock(); }), ShotFolder(std::move(shotFolder)),
      Autopilot(Rig.Driver) {
    Trace.Watch(Rig.App, nullptr);
    Rig.Tap.Listen(Trace);
    Rig.Tap.Listen(*this);
}

// Rig is the first member and so is destroyed last, after Trace and ScreenCheck; the tap has to be
// silenced before that begins.
TSimulator::~TSimulator() {
    // The trace ends with the game's run: what its objects do as they are freed is not
    // part of it.
    Rig.Tap.Silence();
    Trace.Writer().Flush();
}

int TSimulator::Run(std::istream& script, std::ostream& errors) {
    TScriptReader reader(script);
    TScriptParser parser;
    TScriptLine line;
    std::int64_t wholeLines = 0;
    while (true) {
        try {
            if (!reader.Next(line)) {
                break;
            }
        } catch (const EScriptError& error) {
            Trace.Writer().Flush();
            errors << "brenol-sim: " << error.what() << '\n';
            return 1;
        }
        // A recording cut short may end within a line, which is then not run.
        if (parser.IsRecording() && !line.Whole) {
            break;
        }
        // Reached only by lines that will be run, so the message about an incomplete recording
        // does not count a cut-off one.
        wholeLines = line.Number;
        try {
            if (!Execute(ParseScriptCommand(parser, line.Words))) {
                break;
            }
        } catch (const std::exception& error) {
            // Flushed before the message, so the trace holds everything up to the failure.
            // Exceptions from the game itself end up here too, not just script errors.
            Trace.Writer().Flush();
            errors << "brenol-sim: " << LineAt(line) << error.what() << '\n';
            return 1;
        }
    }
    Trace.Writer().Flush();
    // A recording stopped by quit also gets here without its end and returns 1, though its
    // commands have run.
    if (parser.IsRecording() && !RecordingEnded) {
        errors << "brenol-sim: " << IncompleteRecording(wholeLines) << '\n';
        return 1;
    }
    return 0;
}

TForm1& TSimulator::Game() const {
    if (Form == nullptr) {
        throw EScriptError("the game has not started");
    }
    return *Form;
}

// ScreenFailure is never cleared, so once it is set every later stepping command fails as well.
void TSimulator::ThrowScreenFailure() {
    if (ScreenFailure) {
        throw EScriptError(*ScreenFailure);
    }
}

// Overload resolution picks the Perform, so a new command type without one does not compile.
bool TSimulator::Execute(const TScriptCommand& command) {
    std::visit([this](const auto& each) { Perform(each); }, command);
    return !Stopped;
}

// A recorded command has two parts: what the simulator does in the switch, and what the driver is
// given at the end. End and quit return early and never reach the driver; kinds without a case go
// only there.
void TSimulator::Perform(const TRecordedCommand& command) {
    using TKind = TRecordedCommand::TKind;
    switch (command.Kind) {
    case TKind::End:
        RecordingEnded = true;
        Stopped = true;
        return;
    case TKind::Quit:
        Stopped = true;
        return;
    case TKind::Recording:
        Trace.StampWithReadings();
        break;
    case TKind::Start:
        Start();
        break;
    case TKind::Step:
        // Stops quietly if the game closes, where the frames command would raise an error.
        for (std::int64_t i = 0; i < command.Value && !Rig.App.Terminated() && !ScreenFailure;
             ++i) {
            Step();
        }
        ThrowScreenFailure();
        break;
    default:
        break;
    }
    GiveToDriver(command, Rig.Driver);
}

// The target is absolute. With 120 frames played and a count of 50 it is 170; at 150 the progress
// reads 50 - (170 - 150), "30 of 50 frames". A count of 0 is done without a step.
void TSimulator::Perform(const TFramesCommand& command) {
    const std::int64_t count = command.Count;
    const std::int64_t target = Trace.FramesPlayed() + count;
    StepUntil([&] { return Trace.FramesPlayed() >= target; }, FrameBound * count,
              std::to_string(count) + " frames",
              [&] {
                  return std::to_string(count - (target - Trace.FramesPlayed())) + " of " +
                         std::to_string(count) + " frames";
              });
}

// No progress function is passed, so game over is not an error here and can itself be the phase
// waited for.
void TSimulator::Perform(const TUntilCommand& command) {
    StepUntil([&] { return Trace.Phase() == command.Phase; }, PhaseBound,
              "the phase " + std::string(PhaseName(command.Phase)), nullptr);
}

void TSimulator::Perform(const TSetBirdCommand& command) {
    TForm1& form = Game();
    if (form.BirdItem1 == nullptr || form.BirdItem2 == nullptr) {
        throw EScriptError("the game has no bird");
    }
    // A bad number is carried in the command and raised only now, so a missing bird is reported
    // first.
    if (command.NumberError) {
        throw EScriptError(*command.NumberError);
    }
    for (TKaSpriteItem* item : {form.BirdItem1, form.BirdItem2}) {
        item->X = command.X;
        item->Y = command.Y;
    }
}

void TSimulator::Perform(const TSetSpeedCommand& command) {
    TForm1& form = Game();
    form.SpeedX = command.X;
    form.SpeedY = command.Y;
}

void TSimulator::Perform(const TSetScoreCommand& command) {
    TForm1& form = Game();
    if (!form.ScoreCounter) {
        throw EScriptError("the game has no score counter");
    }
    if (command.NumberError) {
        throw EScriptError(*command.NumberError);
    }
    form.ScoreCounter->SetValue(command.Score);
}

void TSimulator::Perform(const TSetFlyCommand& command) {
    TForm1& form = Game();
    if (!form.Flies1[command.Slot]) {
        throw EScriptError("no fly in slot " + command.SlotWord);
    }
    form.Flies1[command.Slot]->Phase = command.Phase;
    form.Flies1[command.Slot]->Speed = command.Speed;
}

void TSimulator::Perform(const TAutopilotCommand& command) {
    AutopilotOn = command.On;
}

void TSimulator::Perform(const TCheckScreenCommand& command) {
    CheckScreen = command.On;
}

void TSimulator::Perform(const TDumpCommand&) {
    TJson fields = StateFields(Game());
    fields.Str("phase", PhaseName(Trace.Phase()));
    Trace.Writer().Write("state", Now(), fields);
}

// Form is set before the main form is shown, so pictures presented during showing can already be
// checked; those presented while it is being created are skipped.
void TSimulator::Start() {
    StartedAt = Rig.Driver.Clock();
    Rig.App.Initialize();
    Form = Rig.App.CreateForm(Form1);
    Trace.Watch(Rig.App, Form);
    Rig.App.ShowMainForm();
    Trace.NotePhase(Now());
}

void TSimulator::Step() {
    if (Rig.App.Terminated()) {
        return;
    }
    // A negative budget means no limit. With a budget of 3 the counts 0, 1 and 2 pass and the
    // fourth step throws. Calls after the game has closed are not counted.
    if (StepBudget >= 0 && StepsTaken++ >= StepBudget) {
        throw EScriptError("the script took more than " + std::to_string(StepBudget) + " steps");
    }
    Rig.Step();
    if (AutopilotOn && Form != nullptr) {
        Autopilot.AfterStep(*Form, Trace.Phase(), Trace.StepPlayedFrame());
    }
}

void TSimulator::StepUntil(const std::function<bool()>& done, std::int64_t bound,
                           const std::string& what, const std::function<std::string()>& frames) {
    // The goal is tested before the bound, so reaching it on the last allowed step still counts.
    // Each step is 1 ms, which is why the bound can be reported as a time.
    for (std::int64_t steps = 0; !done(); ++steps) {
        if (Rig.App.Terminated()) {
            throw EScriptError("the game closed before " + what);
        }
        // Only a key can end the game over, and only the script presses keys then.
        if (frames && Trace.Phase() == TPhase::GameOver) {
            throw EScriptError("the game is over after " + frames());
        }
        if (steps >= bound) {
            throw EScriptError(what + " did not come within " + std::to_string(bound) + " ms");
        }
        Step();
        ThrowScreenFailure();
    }
}

void TSimulator::Presented(const TSurface& visible) {
    if (Form == nullptr) {
        return;
    }
    // Only the first mismatch is traced and kept. It is stored, not thrown, because this runs
    // inside the game's own step.
    if (CheckScreen && !ScreenFailure) {
        std::optional<std::string> failure =
            ScreenCheck.Check(visible, *Form, Rig.Driver.HeadlessScreen());
        if (failure) {
            Trace.Error(*failure, Now());
            ScreenFailure = std::move(failure);
        }
    }
}

// Needs a visible surface but not the form. An absolute file name is used as it is, outside the
// shot folder.
void TSimulator::Perform(const TShotCommand& command) {
    THeadlessDriver& Driver = Rig.Driver;
    const TSurface* visible = Driver.HeadlessScreen().VisibleSurface();
    if (visible == nullptr) {
        throw EScriptError("there is no picture yet");
    }
    const TPaletteEntries* palette = Driver.HeadlessScreen().CurrentPalette();
    std::filesystem::path path(command.File);
    if (path.is_relative()) {
        path = ShotFolder / path;
    }
    WriteShot(path.string(), *visible, palette != nullptr ? *palette : GreyPalette());
}
