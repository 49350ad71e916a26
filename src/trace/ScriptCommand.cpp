/*
 * Turns the words of a line into a typed command, trying a recording's commands first and the
 * simulator's own after. The parser passed in carries the script's progress, so it must be the
 * same one for each line, in order. Nothing is carried out here: a command comes back as a value
 * of the variant, and a wrong one ends as an EScriptError, except that bird and score keep a bad
 * number's message in their result.
 */
#include "trace/ScriptCommand.h"

#include "game/uBrenol.h"
#include "platform/FileNames.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace {

std::int32_t ParseInt32(const std::string& word, std::string_view what) {
    return static_cast<std::int32_t>(ParseInt(word, std::numeric_limits<std::int32_t>::min(),
                                              std::numeric_limits<std::int32_t>::max(), what));
}

double ParseReal(const std::string& word, std::string_view what) {
    double value = 0;
    const char* end = word.data() + word.size();
    const auto result = std::from_chars(word.data(), end, value);
    // from_chars reads "inf" and "nan" as numbers, so the finite check refuses them; "1e999" is
    // out of range for a double, and "1.5x" stops before its end.
    if (result.ec != std::errc() || result.ptr != end || !std::isfinite(value)) {
        throw EScriptError(std::string(what) + " must be a number, not \"" +
                           PrintableLine(word, QuotedCommand) + "\"");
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

TScriptCommand Set(const TScriptParser& parser, const std::vector<std::string>& words) {
    constexpr std::string_view usage =
        "set bird X Y | set speed SX SY | set score N | set fly K PHASE SPEED";
    if (words.size() < 2) {
        throw EScriptError("usage: " + std::string(usage));
    }
    // Asked before the target is looked at, so before start even an unknown target is answered
    // with the need to start.
    parser.RequireStarted("set");
    const std::string& what = words[1];
    if (what == "bird") {
        ExpectWords(words, 4, 4, "set bird X Y");
        TSetBirdCommand bird;
        try {
            // X is read first: if it fails, Y is not read and both stay 0; if only Y fails, X
            // holds its number. The pair is complete only while NumberError is empty. A wrong
            // count of words is thrown at once, above.
            bird.X = ParseInt32(words[2], "X");
            bird.Y = ParseInt32(words[3], "Y");
        } catch (const EScriptError& error) {
            bird.NumberError = error.what();
        }
        return bird;
    }
    if (what == "speed") {
        ExpectWords(words, 4, 4, "set speed SX SY");
        // Braces evaluate in order, so a bad SX is reported before a bad SY.
        return TSetSpeedCommand{ParseInt32(words[2], "SX"), ParseInt32(words[3], "SY")};
    }
    if (what == "score") {
        ExpectWords(words, 3, 3, "set score N");
        TSetScoreCommand score;
        try {
            score.Score = ParseInt32(words[2], "the score");
        } catch (const EScriptError& error) {
            score.NumberError = error.what();
        }
        return score;
    }
    if (what == "fly") {
        ExpectWords(words, 5, 5, "set fly K PHASE SPEED");
        TSetFlyCommand fly;
        fly.Slot = static_cast<std::size_t>(ParseInt(words[2], 1, MaxFlies, "K"));
        // Slots count from 1. The word is kept because the number loses its spelling: "03" gives
        // slot 3.
        fly.SlotWord = words[2];
        fly.Phase = ParseReal(words[3], "PHASE");
        fly.Speed = ParseReal(words[4], "SPEED");
        return fly;
    }
    throw EScriptError("usage: " + std::string(usage));
}

// A command that is not a recording's.
TScriptCommand Own(const TScriptParser& parser, const std::vector<std::string>& words) {
    const std::string& command = words.front();
    if (command == "frames") {
        ExpectWords(words, 2, 2, "frames N");
        parser.RequireStarted(command);
        return TFramesCommand{
            ParseInt(words[1], 0, std::numeric_limits<std::int32_t>::max(), "the count")};
    }
    if (command == "until") {
        ExpectWords(words, 2, 2, "until intro|waiting|play|gameover|closed");
        parser.RequireStarted(command);
        const std::optional<TPhase> phase = ParsePhase(words[1]);
        // The phase None is refused here too, as ParsePhase gives nothing for its name.
        if (!phase) {
            throw EScriptError("unknown phase \"" + PrintableLine(words[1], QuotedCommand) + "\"");
        }
        return TUntilCommand{*phase};
    }
    if (command == "set") {
        return Set(parser, words);
    }
    if (command == "autopilot") {
        ExpectWords(words, 2, 2, "autopilot on|off");
        return TAutopilotCommand{ParseSwitch(words[1], "autopilot on|off")};
    }
    if (command == "check") {
        ExpectWords(words, 3, 3, "check screen on|off");
        if (words[1] != "screen") {
            throw EScriptError("usage: check screen on|off");
        }
        return TCheckScreenCommand{ParseSwitch(words[2], "check screen on|off")};
    }
    if (command == "shot") {
        ExpectWords(words, 2, 2, "shot FILE");
        return TShotCommand{words[1]};
    }
    if (command == "dump") {
        ExpectWords(words, 1, 1, "dump");
        parser.RequireStarted(command);
        return TDumpCommand{};
    }
    throw EScriptError("unknown command");
}

} // namespace

TScriptCommand ParseScriptCommand(TScriptParser& parser, const std::vector<std::string>& words) {
    // Must run for each line, the simulator's own commands included, since it counts them. A
    // recording's command used wrongly throws here and does not reach Own.
    if (std::optional<TRecordedCommand> recorded = parser.ParseRecorded(words)) {
        return *recorded;
    }
    return Own(parser, words);
}
