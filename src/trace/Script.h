#pragma once
// The reading of a brenol-sim script, one command a line with '#' starting a comment, and of
// the commands a recording is made of (trace/Journal.h writes them): the simulator and the
// game's replay read a recording through this one reader, and the simulator's own commands
// are read beside them (trace/ScriptCommand.h).

#include <cstdint>
#include <istream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

class THeadlessDriver;

// A script command that failed, or one that cannot be read.
class EScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The words of a script line, with its comment dropped.
std::vector<std::string> SplitLine(std::string_view line);

// A line with a command on it, and its number in the script (from 1).
struct TScriptLine {
    std::int64_t Number = 0;
    std::vector<std::string> Words;
    // Ended by a newline: the last line of a recording cut short may not be.
    bool Whole = true;
};

// The lines of a script that hold a command, in order.
class TScriptReader {
public:
    explicit TScriptReader(std::istream& script) : Script(script) {}
    // False at the script's end. A line longer than any script's (a file that is not one,
    // with no newline in it) is an EScriptError, not read whole into memory.
    bool Next(TScriptLine& line);
    static constexpr std::size_t LongestLine = 64 * 1024;
    // The number of the last line read, command or not.
    std::int64_t LinesRead() const { return Number; }

private:
    bool ReadLine(std::string& text);

    std::istream& Script;
    std::int64_t Number = 0;
};

// A whole number from min to max, else an EScriptError naming what.
std::int64_t ParseInt(const std::string& word, std::int64_t min, std::int64_t max,
                      std::string_view what);
// The command's words, itself included, are from min to max, else "usage: ...".
void ExpectWords(const std::vector<std::string>& words, std::size_t min, std::size_t max,
                 std::string_view usage);

// A command of the kind a recording holds: the game's seed, clock and keys, and its steps. A
// recording begins with "recording" and ends with "end", so that one cut short says so; a
// script that does not begin so needs no end.
struct TRecordedCommand {
    enum class TKind { Recording, Seed, Clock, Start, Step, Key, Release, Tap, Close, Quit, End };
    TKind Kind = TKind::Quit;
    // The seed, the clock's reading, or the count of steps.
    std::int64_t Value = 0;
    std::uint16_t Key = 0;
};

// A script's commands read in order, each whole, with the rules of their order that hold for
// every script: "recording" only first, the seed before start, start once, and the commands
// on the game's state only after it. Each failure is an EScriptError with the reason alone;
// the caller names the line.
class TScriptParser {
public:
    // Nothing when the words are not a recording's command, which a replay cannot play.
    std::optional<TRecordedCommand> ParseRecorded(const std::vector<std::string>& words);
    // For a command on the game's state: an EScriptError before start.
    void RequireStarted(std::string_view command) const;
    bool Started() const { return HasStarted; }
    // The script began with "recording": it must reach "end" to be whole.
    bool IsRecording() const { return Recording; }

private:
    std::int64_t Commands = 0;
    bool HasStarted = false;
    bool Recording = false;
};

// A seed, clock, key or close command given to the driver that stands for the player; the
// others are the caller's to carry out.
void GiveToDriver(const TRecordedCommand& command, THeadlessDriver& driver);

// The commands of a recording, or of a script made only of such commands, read whole before
// it is played: what comes after start up to its end, quit or last line.
struct TRecording {
    // Before start: the seed, and anything else the game is given before it starts.
    std::vector<TRecordedCommand> BeforeStart;
    std::vector<TRecordedCommand> Played;
};

// "line 3: frames: ", the line's command quoted short and printable, to begin a message of
// what is wrong with it.
constexpr std::size_t QuotedCommand = 24;
std::string LineAt(const TScriptLine& line);

// What is said of a recording without its end, whose last whole line holding a command is
// wholeLines.
std::string IncompleteRecording(std::int64_t wholeLines);

// An EScriptError naming the line ("line 3: frames: ...") when the script is not one a replay
// can play: a command that is not a recording's, one used wrongly, no start, a recording
// without its end ("the recording is incomplete: it ends at line N") or made by a newer
// brenol than this one, or an empty file.
TRecording ReadRecording(std::istream& script);
