#include "trace/Script.h"

#include "drivers/headless/HeadlessDriver.h"
#include "trace/KeyNames.h"

#include <charconv>
#include <limits>

std::vector<std::string> SplitLine(std::string_view line) {
    const std::size_t hash = line.find('#');
    if (hash != std::string_view::npos) {
        line = line.substr(0, hash);
    }
    std::vector<std::string> words;
    std::size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t' || line[at] == '\r')) {
            ++at;
        }
        std::size_t end = at;
        while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r') {
            ++end;
        }
        if (end > at) {
            words.emplace_back(line.substr(at, end - at));
        }
        at = end;
    }
    return words;
}

bool TScriptReader::Next(TScriptLine& line) {
    std::string text;
    while (std::getline(Script, text)) {
        ++Number;
        line.Words = SplitLine(text);
        if (!line.Words.empty()) {
            line.Number = Number;
            line.Whole = !Script.eof();
            return true;
        }
    }
    return false;
}

std::int64_t ParseInt(const std::string& word, std::int64_t min, std::int64_t max,
                      std::string_view what) {
    std::int64_t value = 0;
    const char* end = word.data() + word.size();
    const auto result = std::from_chars(word.data(), end, value);
    if (result.ec != std::errc() || result.ptr != end || value < min || value > max) {
        throw EScriptError(std::string(what) + " must be a whole number from " +
                           std::to_string(min) + " to " + std::to_string(max) + ", not \"" + word +
                           "\"");
    }
    return value;
}

void ExpectWords(const std::vector<std::string>& words, std::size_t min, std::size_t max,
                 std::string_view usage) {
    if (words.size() < min || words.size() > max) {
        throw EScriptError("usage: " + std::string(usage));
    }
}

namespace {

// Nothing when the words are another command.
std::optional<TRecordedCommand> ParseRecordedCommand(const std::vector<std::string>& words) {
    using TKind = TRecordedCommand::TKind;
    constexpr std::int64_t Int32Min = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t Int32Max = std::numeric_limits<std::int32_t>::max();
    const std::string& command = words.front();
    TRecordedCommand parsed;
    if (command == "recording") {
        // What made it follows, for people; a replay needs none of it.
        parsed.Kind = TKind::Recording;
    } else if (command == "end") {
        ExpectWords(words, 1, 1, "end");
        parsed.Kind = TKind::End;
    } else if (command == "seed") {
        ExpectWords(words, 2, 2, "seed N");
        parsed.Kind = TKind::Seed;
        parsed.Value =
            ParseInt(words[1], Int32Min, std::numeric_limits<std::uint32_t>::max(), "the seed");
    } else if (command == "clock") {
        ExpectWords(words, 2, 2, "clock MS");
        parsed.Kind = TKind::Clock;
        parsed.Value = ParseInt(words[1], Int32Min, Int32Max, "the clock");
    } else if (command == "start") {
        ExpectWords(words, 1, 1, "start");
        parsed.Kind = TKind::Start;
    } else if (command == "step" || command == "wait") {
        ExpectWords(words, command == "step" ? 1 : 2, 2,
                    command == "step" ? "step [N]" : "wait MS");
        parsed.Kind = TKind::Step;
        parsed.Value = words.size() == 2 ? ParseInt(words[1], 0, Int32Max, "the count") : 1;
    } else if (command == "key" || command == "release" || command == "tap") {
        ExpectWords(words, 2, 2, command + " NAME");
        const std::optional<std::uint16_t> key = ParseKey(words[1]);
        if (!key) {
            throw EScriptError("unknown key \"" + words[1] + "\"");
        }
        parsed.Kind = command == "key"   ? TKind::Key
                      : command == "tap" ? TKind::Tap
                                         : TKind::Release;
        parsed.Key = *key;
    } else if (command == "close") {
        ExpectWords(words, 1, 1, "close");
        parsed.Kind = TKind::Close;
    } else if (command == "quit") {
        ExpectWords(words, 1, 1, "quit");
        parsed.Kind = TKind::Quit;
    } else {
        return std::nullopt;
    }
    return parsed;
}

} // namespace

std::optional<TRecordedCommand>
TScriptParser::ParseRecorded(const std::vector<std::string>& words) {
    using TKind = TRecordedCommand::TKind;
    ++Commands;
    const std::optional<TRecordedCommand> command = ParseRecordedCommand(words);
    if (!command) {
        return std::nullopt;
    }
    switch (command->Kind) {
    case TKind::Recording:
        if (Commands > 1) {
            throw EScriptError("a recording says so in its first command");
        }
        Recording = true;
        break;
    case TKind::Seed:
        if (HasStarted) {
            throw EScriptError("the seed must be set before start");
        }
        break;
    case TKind::Start:
        if (HasStarted) {
            throw EScriptError("the game has started already");
        }
        HasStarted = true;
        break;
    default:
        break;
    }
    return command;
}

void TScriptParser::RequireStarted(std::string_view command) const {
    if (!HasStarted) {
        throw EScriptError(std::string(command) + " needs the game: start first");
    }
}

void GiveToDriver(const TRecordedCommand& command, THeadlessDriver& driver) {
    using TKind = TRecordedCommand::TKind;
    switch (command.Kind) {
    case TKind::Seed:
        driver.SetSeed(static_cast<std::uint32_t>(command.Value));
        break;
    case TKind::Clock:
        driver.SetClock(static_cast<std::uint32_t>(command.Value));
        break;
    case TKind::Key:
        driver.KeyDown(command.Key);
        break;
    case TKind::Release:
        driver.KeyUp(command.Key);
        break;
    case TKind::Tap:
        driver.KeyDown(command.Key);
        driver.KeyUp(command.Key);
        break;
    case TKind::Close:
        // The window's close button, as a recorded game may have ended.
        driver.PostClose();
        break;
    case TKind::Recording:
    case TKind::Start:
    case TKind::Step:
    case TKind::Quit:
    case TKind::End:
        break;
    }
}

namespace {

// A word of a file that may be anything, fit for a message: short, and printable.
std::string Quoted(std::string_view word) {
    constexpr std::size_t Longest = 24;
    std::string shown;
    for (const char c : word.substr(0, Longest)) {
        shown += c >= ' ' && c <= '~' ? c : '?';
    }
    return word.size() > Longest ? shown + "..." : shown;
}

} // namespace

std::string IncompleteRecording(std::int64_t wholeLines) {
    return "the recording is incomplete: it ends at line " + std::to_string(wholeLines);
}

TRecording ReadRecording(std::istream& script) {
    using TKind = TRecordedCommand::TKind;
    TRecording recording;
    TScriptReader reader(script);
    TScriptParser parser;
    TScriptLine line;
    bool ended = false;
    std::int64_t wholeLines = 0;
    while (!ended && reader.Next(line)) {
        // A recording cut short may end within a line, which is then not played.
        if (parser.IsRecording() && !line.Whole) {
            break;
        }
        wholeLines = line.Number;
        const std::string at =
            "line " + std::to_string(line.Number) + ": " + Quoted(line.Words.front()) + ": ";
        std::optional<TRecordedCommand> command;
        try {
            command = parser.ParseRecorded(line.Words);
        } catch (const EScriptError& error) {
            throw EScriptError(at + error.what());
        }
        if (!command) {
            throw EScriptError(at + "not a command that a recording holds");
        }
        switch (command->Kind) {
        case TKind::Recording:
        case TKind::Start:
            continue;
        case TKind::Step:
            if (!parser.Started()) {
                throw EScriptError(at + "the game must start before its first step");
            }
            break;
        case TKind::Quit:
        case TKind::End:
            ended = true;
            continue;
        default:
            break;
        }
        (parser.Started() ? recording.Played : recording.BeforeStart).push_back(*command);
    }
    if (parser.IsRecording() && !ended) {
        throw EScriptError(IncompleteRecording(wholeLines));
    }
    if (!parser.Started()) {
        throw EScriptError("line " + std::to_string(reader.LinesRead()) +
                           ": the game never starts: there is no start");
    }
    return recording;
}
