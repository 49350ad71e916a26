/*
 * Turns the text of a script into commands in layers: a reader yields numbered lines that hold
 * words, a parser turns the words into a command and checks its place in the order, and
 * ReadRecording drives both and sorts the commands into those before start and those after. The
 * parser remembers what it has seen so far, so a script's lines must go through one parser, in
 * order. Failures travel as EScriptError, and ReadRecording puts the line in front of the parser's
 * reasons.
 */
#include "trace/Script.h"

#include "drivers/headless/HeadlessDriver.h"
#include "platform/FileNames.h"
#include "trace/KeyNames.h"

#include <charconv>
#include <limits>

#ifndef BRENOL_VERSION
#error "the build defines BRENOL_VERSION"
#endif

namespace {

// A value quoted in a message: long enough to be recognised.
constexpr std::size_t QuotedWord = 32;

} // namespace

// The cut at the first '#' comes before the splitting, so a '#' inside a word ends it too: "key#x
// 5" gives only "key". A blank or comment-only line gives no words.
std::vector<std::string> SplitLine(std::string_view line) {
    const std::size_t hash = line.find('#');
    if (hash != std::string_view::npos) {
        line = line.substr(0, hash);
    }
    std::vector<std::string> words;
    std::size_t at = 0;
    while (at < line.size()) {
        // A carriage return separates words too, so a line ending in CR LF does not leave one
        // stuck to its last word.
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

// Takes bytes straight from the stream's buffer, so that the length is checked before each byte is
// kept and text never outgrows LongestLine. The newline is dropped. False means that nothing was
// left; an empty line with its newline still gives true.
bool TScriptReader::ReadLine(std::string& text) {
    text.clear();
    std::streambuf& bytes = *Script.rdbuf();
    for (int c = bytes.sbumpc(); c != std::char_traits<char>::eof(); c = bytes.sbumpc()) {
        if (c == '\n') {
            return true;
        }
        // A line of exactly LongestLine bytes passes if its newline comes next. Number still
        // counts the line before, hence the plus one.
        if (text.size() == LongestLine) {
            throw EScriptError("line " + std::to_string(Number + 1) + " is longer than " +
                               std::to_string(LongestLine) + " bytes: not a line of a script");
        }
        text += static_cast<char>(c);
    }
    // The last line, without its newline.
    Script.setstate(std::ios::eofbit);
    // Reading through the buffer does not set the stream's state, so eofbit is set by hand; Next
    // relies on it to tell a line without its newline. After a final newline text is empty here,
    // and the line before was already given as whole.
    return !text.empty();
}

bool TScriptReader::Next(TScriptLine& line) {
    std::string text;
    while (ReadLine(text)) {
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

// from_chars takes no leading blank or plus sign and reports overflow, and the check on where it
// stopped rejects a tail: "12x" gives 12 but stops at the x. With min 0 and max 255, "256" is read
// and then fails on the range.
std::int64_t ParseInt(const std::string& word, std::int64_t min, std::int64_t max,
                      std::string_view what) {
    std::int64_t value = 0;
    const char* end = word.data() + word.size();
    const auto result = std::from_chars(word.data(), end, value);
    if (result.ec != std::errc() || result.ptr != end || value < min || value > max) {
        throw EScriptError(std::string(what) + " must be a whole number from " +
                           std::to_string(min) + " to " + std::to_string(max) + ", not \"" +
                           PrintableLine(word, QuotedWord) + "\"");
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

// The whole numbers of a version, "1.0.0"; nothing when it is not one.
std::optional<std::vector<std::int64_t>> VersionNumbers(std::string_view version) {
    // "1.10.0" gives 1, 10 and 0. An empty part fails, since from_chars finds no digit there:
    // "1..0" and "1.0." are not versions.
    std::vector<std::int64_t> numbers;
    for (std::size_t at = 0;;) {
        std::int64_t number = 0;
        const auto result =
            std::from_chars(version.data() + at, version.data() + version.size(), number);
        if (result.ec != std::errc() || number < 0) {
            return std::nullopt;
        }
        numbers.push_back(number);
        at = static_cast<std::size_t>(result.ptr - version.data());
        if (at == version.size()) {
            return numbers;
        }
        if (version[at] != '.') {
            return std::nullopt;
        }
        ++at;
    }
}

// A recording made by a newer game may hold what this one does not know; an older one's
// commands are all still read.
void RefuseNewer(const std::string& version) {
    constexpr std::string_view Ours = BRENOL_VERSION;
    const std::optional<std::vector<std::int64_t>> theirs = VersionNumbers(version);
    if (!theirs) {
        throw EScriptError("\"" + PrintableLine(version, QuotedWord) +
                           "\" is not a version of brenol");
    }
    // Vectors compare number by number, so 1.10.0 is newer than 1.9.2, which a comparison as text
    // would reverse. When one begins with the whole of the other, the longer is newer: 1.0.0 is
    // above 1.0. If Ours cannot be read, every readable version counts as newer.
    if (*theirs > VersionNumbers(Ours).value_or(std::vector<std::int64_t>{})) {
        throw EScriptError("made by brenol " + version + ", newer than this brenol " +
                           std::string(Ours) + ", which cannot replay it");
    }
}

// Nothing when the words are another command.
std::optional<TRecordedCommand> ParseRecordedCommand(const std::vector<std::string>& words) {
    using TKind = TRecordedCommand::TKind;
    constexpr std::int64_t Int32Min = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t Int32Max = std::numeric_limits<std::int32_t>::max();
    const std::string& command = words.front();
    TRecordedCommand parsed;
    if (command == "recording") {
        // What made it follows, for people; only a newer game's is refused.
        if (words.size() >= 3 && words[1] == "brenol") {
            RefuseNewer(words[2]);
        }
        parsed.Kind = TKind::Recording;
    } else if (command == "end") {
        ExpectWords(words, 1, 1, "end");
        parsed.Kind = TKind::End;
    } else if (command == "seed") {
        ExpectWords(words, 2, 2, "seed N");
        parsed.Kind = TKind::Seed;
        // Both the signed and the unsigned spelling of 32 bits are accepted; the cast in
        // GiveToDriver makes -1 and 4294967295 the same seed.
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
        // A step alone means one step, while wait must have its count; from here on the two are
        // the same command. A count of 0 is accepted.
        ExpectWords(words, command == "step" ? 1 : 2, 2,
                    command == "step" ? "step [N]" : "wait MS");
        parsed.Kind = TKind::Step;
        parsed.Value = words.size() == 2 ? ParseInt(words[1], 0, Int32Max, "the count") : 1;
    } else if (command == "key" || command == "release" || command == "tap") {
        ExpectWords(words, 2, 2, command + " NAME");
        const std::optional<std::uint16_t> key = ParseKey(words[1]);
        if (!key) {
            throw EScriptError("unknown key \"" + PrintableLine(words[1], QuotedWord) + "\"");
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
    // Counted before parsing, so a command that is not a recording's, for which nothing is
    // returned, still makes a later "recording" too late.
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

// Needs a line with at least one word, as Next gives.
std::string LineAt(const TScriptLine& line) {
    return "line " + std::to_string(line.Number) + ": " +
           PrintableLine(line.Words.front(), QuotedCommand) + ": ";
}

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
        // Taken after the check above, so a line without its newline is not counted in the
        // message. In a recording, an "end" without its newline therefore leaves it incomplete.
        wholeLines = line.Number;
        const std::string at = LineAt(line);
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
        // Neither is stored: their effect is in the parser's state, which the checks below and the
        // choice of list read.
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
            // The loop stops here, so lines after the first quit or end are not read.
            ended = true;
            continue;
        default:
            break;
        }
        (parser.Started() ? recording.Played : recording.BeforeStart).push_back(*command);
    }
    // This comes before the check for start, so a recording cut off early is called incomplete
    // rather than never started.
    if (parser.IsRecording() && !ended) {
        throw EScriptError(IncompleteRecording(wholeLines));
    }
    // True only when not even one line was read; a file of comments alone goes on to the missing
    // start.
    if (reader.LinesRead() == 0) {
        throw EScriptError("it is empty");
    }
    if (!parser.Started()) {
        throw EScriptError("line " + std::to_string(reader.LinesRead()) +
                           ": the game never starts: there is no start");
    }
    return recording;
}
