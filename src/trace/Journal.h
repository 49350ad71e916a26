#pragma once
// The real game's journal, heard at its driver (platform/DriverTap.h): the game as played,
// written as a brenol-sim script that replays it exactly, and the trace that the simulator
// writes, from the game itself.
//
// The script holds the seed, every key the game was given, and, before each step of the
// loop in which the game read the clock, that step's first reading; a step of the simulator
// moves the clock on by one millisecond first, so "clock R-1" and "step" read R. Steps in
// which the game did nothing but wait are left out.

#include "platform/DriverTap.h"
#include "trace/GameTrace.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

class TApplication;
class TForm1;

class TJournal : public TDriverListener {
public:
    // Either stream may be null: no script, or no trace.
    TJournal(std::ostream* script, std::ostream* trace);
    // As Finish.
    ~TJournal() override;
    TJournal(const TJournal&) = delete;
    TJournal& operator=(const TJournal&) = delete;

    // The game the trace describes, once its main form is made.
    void Watch(const TApplication& app, const TForm1& form);
    // The loop has ended: the rest of the last step, and the end of the script. What the
    // game does as it is freed afterwards is not part of either.
    void Finish();

    void SeedRead(std::uint32_t seed) override;
    void ClockRead(std::uint32_t clock) override;
    void MessageTaken(const TMessage& message, const TKeyboard& keys) override;
    void MessagesDone(const TKeyboard& keys) override;
    void StepEnded(bool waited) override;
    void Presented(const TSurface& visible) override;
    void SoundCalled(std::string_view fileName, bool stop, bool looping) override;
    void ErrorShown(const std::string& message) override;

private:
    void BeginStepIfNeeded();
    // Keys the script has down that the game no longer has: released without a message.
    void ReleaseSilently(const TKeyboard& keys);
    void WriteStep();
    void WriteLine(const std::string& line);
    std::int32_t Now() const { return static_cast<std::int32_t>(LastClock); }

    std::ostream* Script;
    std::unique_ptr<TGameTrace> Trace;
    bool Finished = false;
    std::uint32_t LastClock = 0;
    std::optional<std::uint32_t> Seed;
    bool Started = false;
    bool InStep = false;
    // This step's script commands, and its first clock reading.
    std::vector<std::string> Commands;
    std::optional<std::uint32_t> StepClock;
    // Steps with nothing to say, written as one "step N" before the next line.
    std::int64_t BareSteps = 0;
    std::array<bool, 256> Down{};
};
