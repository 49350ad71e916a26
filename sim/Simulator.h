#pragma once
// The simulator: the real game on the headless driver, driven by a script one command a
// line, with a trace of what happened.

#include "Autopilot.h"
#include "ScreenCheck.h"
#include "trace/GameTrace.h"
#include "trace/Phase.h"
#include "trace/ScriptCommand.h"

#include "drivers/headless/HeadlessRig.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <istream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

class TForm1;

class TSimulator : private TDriverListener {
public:
    // Relative shot file names are taken from shotFolder.
    TSimulator(std::ostream& trace, std::filesystem::path shotFolder);
    ~TSimulator() override;
    TSimulator(const TSimulator&) = delete;
    TSimulator& operator=(const TSimulator&) = delete;

    // Runs the script to its end, to quit or to end: 0, or 1 after a message on errors and
    // for a recording without its end (after running all of it that is whole).
    int Run(std::istream& script, std::ostream& errors);
    // One command as ParseScriptCommand read it; false once quit or end has run.
    bool Execute(const TScriptCommand& command);

    THeadlessDriver& Headless() { return Rig.Driver; }
    // At most steps steps of the loop in all; a command that would take more fails. For
    // running scripts nobody wrote, as the fuzzer does.
    void LimitSteps(std::int64_t steps) { StepBudget = steps; }
    // The clock's reading when start ran; nothing before it.
    std::optional<std::uint32_t> StartClock() const { return StartedAt; }

private:
    // Each command, read and checked already; what is left to fail is what the game is in.
    void Perform(const TRecordedCommand& command);
    void Perform(const TFramesCommand& command);
    void Perform(const TUntilCommand& command);
    void Perform(const TSetBirdCommand& command);
    void Perform(const TSetSpeedCommand& command);
    void Perform(const TSetScoreCommand& command);
    void Perform(const TSetFlyCommand& command);
    void Perform(const TAutopilotCommand& command);
    void Perform(const TCheckScreenCommand& command);
    void Perform(const TShotCommand& command);
    void Perform(const TDumpCommand& command);
    void Start();
    // One step of the loop after 1 ms, and what the autopilot makes of it.
    void Step();
    // Steps until done(), failing at the bound or when the game closes; with frames (the
    // count so far) also when the game is over.
    void StepUntil(const std::function<bool()>& done, std::int64_t bound, const std::string& what,
                   const std::function<std::string()>& frames);
    // After the trace has heard it: the screen check.
    void Presented(const TSurface& visible) override;
    // The parser lets no command on the game's state come before start; one made by hand
    // may.
    TForm1& Game() const;
    void ThrowScreenFailure();
    std::int32_t Now() { return static_cast<std::int32_t>(Rig.Driver.Clock()); }

    THeadlessRig Rig;
    TForm1* Form = nullptr;
    TGameTrace Trace;
    std::filesystem::path ShotFolder;
    TScreenCheck ScreenCheck;
    TAutopilot Autopilot;
    std::optional<std::uint32_t> StartedAt;
    bool CheckScreen = false;
    bool AutopilotOn = false;
    std::optional<std::string> ScreenFailure;
    // Quit or end has run; end also makes a recording whole.
    bool Stopped = false;
    bool RecordingEnded = false;
    std::int64_t StepBudget = -1;
    std::int64_t StepsTaken = 0;
};
