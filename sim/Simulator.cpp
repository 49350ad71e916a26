#include "Simulator.h"

#include "Shot.h"
#include "trace/KeyNames.h"
#include "trace/StateDump.h"

#include "game/Muha.h"
#include "game/uBrenol.h"
#include "hud/KaCounter.h"
#include "platform/VirtualKeys.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

namespace {

// frames N waits at most this many frame intervals for each frame.
constexpr std::int64_t FrameBound = 100 * 34;
// until waits at most 10 minutes of clock.
constexpr std::int64_t PhaseBound = 600000;

std::int32_t ParseInt32(const std::string& word, std::string_view what) {
    return static_cast<std::int32_t>(ParseInt(word, std::numeric_limits<std::int32_t>::min(),
                                              std::numeric_limits<std::int32_t>::max(), what));
}

double ParseReal(const std::string& word, std::string_view what) {
    double value = 0;
    const char* end = word.data() + word.size();
    const auto result = std::from_chars(word.data(), end, value);
    if (result.ec != std::errc() || result.ptr != end || !std::isfinite(value)) {
        throw EScriptError(std::string(what) + " must be a number, not \"" + word + "\"");
    }
    return value;
}

bool ParseSwitch(const std::string& word, std::string_view usage) {
    if (word == "on") {
        return true;
    }
    if (word == "off") {
        return false;
    }
    throw EScriptError("usage: " + std::string(usage));
}

TPaletteEntries GreyPalette() {
    TPaletteEntries palette{};
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const auto level = static_cast<std::uint8_t>(i);
        palette[i] = {level, level, level, 0};
    }
    return palette;
}

} // namespace

TSimulator::TSimulator(std::ostream& trace, std::filesystem::path shotFolder)
    : Trace(trace, [this] { return Rig.Driver.Clock(); }), ShotFolder(std::move(shotFolder)),
      Autopilot(Rig.Driver) {
    Trace.Watch(Rig.App, nullptr);
    Rig.Tap.Listen(Trace);
    Rig.Tap.Listen(*this);
}

TSimulator::~TSimulator() {
    // The trace ends with the game's run: what its objects do as they are freed is not
    // part of it.
    Rig.Tap.Silence();
    Trace.Writer().Flush();
}

int TSimulator::Run(std::istream& script, std::ostream& errors) {
    TScriptReader reader(script);
    TScriptLine line;
    std::int64_t wholeLines = 0;
    while (reader.Next(line)) {
        // A recording cut short may end within a line, which is then not run.
        if (IsRecording && !line.Whole) {
            break;
        }
        wholeLines = line.Number;
        try {
            if (!Execute(line.Words)) {
                break;
            }
        } catch (const std::exception& error) {
            Trace.Writer().Flush();
            errors << "brenol-sim: line " << line.Number << ": " << line.Words.front() << ": "
                   << error.what() << '\n';
            return 1;
        }
    }
    Trace.Writer().Flush();
    if (IsRecording && !RecordingEnded) {
        errors << "brenol-sim: " << IncompleteRecording(wholeLines) << '\n';
        return 1;
    }
    return 0;
}

void TSimulator::RequireStarted(std::string_view command) const {
    if (!Started || Form == nullptr) {
        throw EScriptError(std::string(command) + " needs the game: start first");
    }
}

void TSimulator::ThrowScreenFailure() {
    if (ScreenFailure) {
        throw EScriptError(*ScreenFailure);
    }
}

bool TSimulator::Execute(const std::vector<std::string>& words) {
    ++CommandsRun;
    if (const std::optional<TRecordedCommand> recorded = ParseRecordedCommand(words)) {
        return ExecuteRecorded(*recorded);
    }
    const std::string& command = words.front();
    if (command == "frames") {
        ExpectWords(words, 2, 2, "frames N");
        RequireStarted(command);
        const std::int64_t count =
            ParseInt(words[1], 0, std::numeric_limits<std::int32_t>::max(), "the count");
        const std::int64_t target = Trace.FramesPlayed() + count;
        StepUntil([&] { return Trace.FramesPlayed() >= target; }, FrameBound * count,
                  std::to_string(count) + " frames",
                  [&] {
                      return std::to_string(count - (target - Trace.FramesPlayed())) + " of " +
                             std::to_string(count) + " frames";
                  });
    } else if (command == "until") {
        ExpectWords(words, 2, 2, "until intro|waiting|play|gameover|closed");
        RequireStarted(command);
        const std::optional<TPhase> phase = ParsePhase(words[1]);
        if (!phase) {
            throw EScriptError("unknown phase \"" + words[1] + "\"");
        }
        StepUntil([&] { return Trace.Phase() == *phase; }, PhaseBound, "the phase " + words[1],
                  nullptr);
    } else if (command == "set") {
        Set(words);
    } else if (command == "autopilot") {
        ExpectWords(words, 2, 2, "autopilot on|off");
        AutopilotOn = ParseSwitch(words[1], "autopilot on|off");
    } else if (command == "check") {
        ExpectWords(words, 3, 3, "check screen on|off");
        if (words[1] != "screen") {
            throw EScriptError("usage: check screen on|off");
        }
        CheckScreen = ParseSwitch(words[2], "check screen on|off");
    } else if (command == "shot") {
        ExpectWords(words, 2, 2, "shot FILE");
        Shot(words[1]);
    } else if (command == "dump") {
        ExpectWords(words, 1, 1, "dump");
        RequireStarted(command);
        TJson fields = StateFields(*Form);
        fields.Str("phase", PhaseName(Trace.Phase()));
        Trace.Writer().Write("state", Now(), fields);
    } else {
        throw EScriptError("unknown command");
    }
    return true;
}

bool TSimulator::ExecuteRecorded(const TRecordedCommand& command) {
    using TKind = TRecordedCommand::TKind;
    switch (command.Kind) {
    case TKind::Recording:
        if (CommandsRun > 1) {
            throw EScriptError("a recording says so in its first command");
        }
        IsRecording = true;
        break;
    case TKind::End:
        RecordingEnded = true;
        return false;
    case TKind::Seed:
        if (Started) {
            throw EScriptError("the seed must be set before start");
        }
        break;
    case TKind::Start:
        Start();
        break;
    case TKind::Step:
        for (std::int64_t i = 0; i < command.Value && !Rig.App.Terminated() && !ScreenFailure;
             ++i) {
            Step();
        }
        ThrowScreenFailure();
        break;
    case TKind::Quit:
        return false;
    default:
        break;
    }
    GiveToDriver(command, Rig.Driver);
    return true;
}

void TSimulator::Start() {
    if (Started) {
        throw EScriptError("the game has started already");
    }
    Started = true;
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
    if (CheckScreen && !ScreenFailure) {
        std::optional<std::string> failure =
            ScreenCheck.Check(visible, *Form, Rig.Driver.HeadlessScreen());
        if (failure) {
            Trace.Error(*failure, Now());
            ScreenFailure = std::move(failure);
        }
    }
}

void TSimulator::Set(const std::vector<std::string>& words) {
    constexpr std::string_view usage =
        "set bird X Y | set speed SX SY | set score N | set fly K PHASE SPEED";
    if (words.size() < 2) {
        throw EScriptError("usage: " + std::string(usage));
    }
    RequireStarted("set");
    const std::string& what = words[1];
    if (what == "bird") {
        ExpectWords(words, 4, 4, "set bird X Y");
        if (Form->BirdItem1 == nullptr || Form->BirdItem2 == nullptr) {
            throw EScriptError("the game has no bird");
        }
        const std::int32_t x = ParseInt32(words[2], "X");
        const std::int32_t y = ParseInt32(words[3], "Y");
        for (TKaSpriteItem* item : {Form->BirdItem1, Form->BirdItem2}) {
            item->X = x;
            item->Y = y;
        }
    } else if (what == "speed") {
        ExpectWords(words, 4, 4, "set speed SX SY");
        Form->SpeedX = ParseInt32(words[2], "SX");
        Form->SpeedY = ParseInt32(words[3], "SY");
    } else if (what == "score") {
        ExpectWords(words, 3, 3, "set score N");
        if (!Form->ScoreCounter) {
            throw EScriptError("the game has no score counter");
        }
        Form->ScoreCounter->SetValue(ParseInt32(words[2], "the score"));
    } else if (what == "fly") {
        ExpectWords(words, 5, 5, "set fly K PHASE SPEED");
        const auto k = static_cast<std::size_t>(ParseInt(words[2], 1, MaxFlies, "K"));
        const double phase = ParseReal(words[3], "PHASE");
        const double speed = ParseReal(words[4], "SPEED");
        if (!Form->Flies1[k]) {
            throw EScriptError("no fly in slot " + words[2]);
        }
        Form->Flies1[k]->Phase = phase;
        Form->Flies1[k]->Speed = speed;
    } else {
        throw EScriptError("usage: " + std::string(usage));
    }
}

void TSimulator::Shot(const std::string& fileName) {
    THeadlessDriver& Driver = Rig.Driver;
    const TSurface* visible = Driver.HeadlessScreen().VisibleSurface();
    if (visible == nullptr) {
        throw EScriptError("there is no picture yet");
    }
    const TPaletteEntries* palette = Driver.HeadlessScreen().CurrentPalette();
    std::filesystem::path path(fileName);
    if (path.is_relative()) {
        path = ShotFolder / path;
    }
    WriteShot(path.string(), *visible, palette != nullptr ? *palette : GreyPalette());
}
