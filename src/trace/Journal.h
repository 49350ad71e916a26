#pragma once
// The real game's journal, heard at its driver (platform/DriverTap.h): the game as played,
// written as a brenol-sim script that replays it exactly.
//
// The script holds the seed, every key the game was given, and, before each step of the
// loop in which the game read the clock, that step's first reading; a step of the simulator
// moves the clock on by one millisecond first, so "clock R-1" and "step" read R. Steps in
// which the game did nothing but wait are left out. It begins with "recording" and ends with
// "end", so that a recording cut short says so.

#include "platform/DriverTap.h"

#include <array>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

class TJournal : public TDriverListener {
public:
    // madeBy names the program and its version on the first line.
    TJournal(std::ostream& script, std::string_view madeBy);
    // As Finish.
    ~TJournal() override;
    TJournal(const TJournal&) = delete;
    TJournal& operator=(const TJournal&) = delete;

    // The loop has ended (the tap tells nothing after that), or the game is stopped between
    // two steps: the end of the script after the last whole step.
    void Finish();
    // Every whole step so far into the stream, and the stream flushed.
    void Flush();

    void SeedRead(std::uint32_t seed) override;
    void ClockRead(std::uint32_t clock) override;
    void StepBegan() override;
    void MessageTaken(const TMessage& message, const TKeyboard& keys) override;
    void MessagesDone(const TKeyboard& keys) override { ReleaseSilently(keys); }
    void StepEnded(TStepEnd end) override;

private:
    // Keys the script has down that the game no longer has: released without a message.
    void ReleaseSilently(const TKeyboard& keys);
    void WriteBareSteps();
    void WriteLine(const std::string& line);

    std::ostream& Script;
    bool Finished = false;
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
