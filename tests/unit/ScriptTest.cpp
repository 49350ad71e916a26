// A recording read whole before a replay: what it gives the game before and after start, and
// the line named for each kind of file that cannot be replayed; and the simulator's commands
// as the one parser reads them, in the order their faults are said.

#include "trace/Script.h"
#include "trace/ScriptCommand.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <variant>
#include <vector>

namespace {

using TKind = TRecordedCommand::TKind;

TRecording Read(const std::string& text) {
    std::istringstream script(text);
    return ReadRecording(script);
}

TEST(ReadRecording, GivesTheSeedBeforeStartAndTheStepsAfterIt) {
    const TRecording recording =
        Read("recording brenol 1.0.0  # a game\nseed 7\nstart\n\nkey space\nclock 41\nstep 3\n"
             "end\nstep\n");
    ASSERT_EQ(recording.BeforeStart.size(), 1u);
    EXPECT_EQ(recording.BeforeStart[0].Kind, TKind::Seed);
    EXPECT_EQ(recording.BeforeStart[0].Value, 7);
    ASSERT_EQ(recording.Played.size(), 3u) << "nothing after the end";
    EXPECT_EQ(recording.Played[0].Kind, TKind::Key);
    EXPECT_EQ(recording.Played[1].Value, 41);
    EXPECT_EQ(recording.Played[2].Kind, TKind::Step);
    EXPECT_EQ(recording.Played[2].Value, 3);
    // A script that does not say it is a recording needs no end.
    EXPECT_EQ(Read("start\ntap escape\nstep\n").Played.size(), 2u);
}

TEST(ReadRecording, RefusesWhatCannotBeReplayedNamingTheLine) {
    const struct {
        const char* Text;
        const char* Error;
    } cases[] = {
        {"start\nstep\nautopilot on\n", "line 3: autopilot: not a command that a recording holds"},
        {"\x89PNG\x01\x02\n", "line 1: \\x89PNG\\x01\\x02: not a command"},
        {"start\nstep -1\n", "line 2: step: the count must be a whole number"},
        {"start\nkey F1\n", "line 2: key: unknown key \"F1\""},
        {"start\nseed 3\n", "line 2: seed: the seed must be set before start"},
        {"step\nstart\n", "line 1: step: the game must start before its first step"},
        {"seed 1\n# no game\n", "line 2: the game never starts"},
        {"", "it is empty"},
        {"start\nrecording\n", "line 2: recording: a recording says so in its first command"},
        // Cut short: no end, and the last line is cut within itself.
        {"recording\nstart\nstep\nclock 1", "the recording is incomplete: it ends at line 3"},
        {"recording\nstart\nstep\n", "the recording is incomplete: it ends at line 3"},
        // A newer game's recording may hold what this one does not know.
        {"recording brenol 9.9.9\nstart\nend\n",
         "line 1: recording: made by brenol 9.9.9, newer than this brenol 1."},
        {"recording brenol 1.0.10\nstart\nend\n", "made by brenol 1.0.10, newer"},
        {"recording brenol 10.0\nstart\nend\n", "made by brenol 10.0, newer"},
        {"recording brenol 1..0\nstart\nend\n", "\"1..0\" is not a version of brenol"},
        // What a message quotes of the file is short and printable, whatever the file holds.
        {"start\nkey \x1b[2J\n", "unknown key \"\\x1b[2J\""},
        {"start\nstep 99999999999999999999999999999999999999999999\n",
         "not \"99999999999999999999999999999999...\""},
    };
    for (const auto& c : cases) {
        try {
            Read(c.Text);
            ADD_FAILURE() << "read: " << c.Text;
        } catch (const EScriptError& error) {
            EXPECT_NE(std::string(error.what()).find(c.Error), std::string::npos) << error.what();
        }
    }
}

TEST(ReadRecording, TakesOlderAndEqualVersionsAndRefusesALineOfNoScriptUnread) {
    for (const char* header : {"recording brenol 1.0.0  # now", "recording brenol 0.9", "recording",
                               "recording brenol", "recording another 9.9.9"}) {
        EXPECT_EQ(Read(std::string(header) + "\nstart\nstep\nend\n").Played.size(), 1u) << header;
    }
    // A file with no newline in it (a picture, a device's endless bytes) is not read whole:
    // the line is refused at the reader's bound, and nothing of it is quoted.
    std::string nul(TScriptReader::LongestLine + 1, '\0');
    try {
        Read("start\n" + nul);
        ADD_FAILURE() << "read";
    } catch (const EScriptError& error) {
        EXPECT_EQ(std::string(error.what()), "line 2 is longer than 65536 bytes: not a line of a "
                                             "script");
    }
    // The longest line a script may have is read.
    EXPECT_EQ(
        Read("start\nstep" + std::string(TScriptReader::LongestLine - 4, ' ') + "\n").Played.size(),
        1u);
}

// Each line of script through one parser; the last line's command.
TScriptCommand ParseAll(const std::vector<std::string>& lines) {
    TScriptParser parser;
    TScriptCommand command;
    for (const std::string& line : lines) {
        command = ParseScriptCommand(parser, SplitLine(line));
    }
    return command;
}

TEST(ScriptParser, ReadsEachCommandsValues) {
    const auto fly = std::get<TSetFlyCommand>(ParseAll({"start", "set fly 007 0.5 -2"}));
    EXPECT_EQ(fly.Slot, 7u);
    EXPECT_EQ(fly.SlotWord, "007") << "said as written";
    EXPECT_EQ(fly.Phase, 0.5);
    EXPECT_EQ(fly.Speed, -2);
    EXPECT_EQ(std::get<TUntilCommand>(ParseAll({"start", "until gameover"})).Phase,
              TPhase::GameOver);
    EXPECT_EQ(std::get<TFramesCommand>(ParseAll({"start", "frames 12 # c"})).Count, 12);
    const auto speed = std::get<TSetSpeedCommand>(ParseAll({"start", "set speed 2 -1"}));
    EXPECT_EQ(speed.X, 2);
    EXPECT_EQ(speed.Y, -1);
    EXPECT_TRUE(std::get<TCheckScreenCommand>(ParseAll({"check screen on"})).On);
    EXPECT_EQ(std::get<TRecordedCommand>(ParseAll({"tap escape"})).Kind, TKind::Tap);
    // Whether the game has a bird or a score is the simulator's to say before a bad number.
    EXPECT_EQ(std::get<TSetBirdCommand>(ParseAll({"start", "set bird 1 y"})).NumberError,
              "Y must be a whole number from -2147483648 to 2147483647, not \"y\"");
    EXPECT_TRUE(std::get<TSetScoreCommand>(ParseAll({"start", "set score x"})).NumberError);
}

TEST(ScriptParser, SaysTheFirstFaultOfACommandAndOfItsPlace) {
    const struct {
        std::vector<std::string> Lines;
        const char* Error;
    } cases[] = {
        // The words' count, then start, then the values.
        {{"frames x y"}, "usage: frames N"},
        {{"frames x"}, "frames needs the game: start first"},
        {{"start", "frames x"}, "the count must be a whole number from 0 to 2147483647"},
        {{"until nowhere"}, "until needs the game: start first"},
        {{"start", "until nowhere"}, "unknown phase \"nowhere\""},
        {{"set bogus"}, "set needs the game: start first"},
        {{"start", "set bogus"}, "usage: set bird X Y | set speed"},
        {{"start", "set speed 1 y"}, "SY must be a whole number"},
        {{"start", "set fly 101 0 0"}, "K must be a whole number from 1 to 100"},
        {{"dump"}, "dump needs the game: start first"},
        {{"autopilot maybe"}, "usage: autopilot on|off"},
        {{"check window on"}, "usage: check screen on|off"},
        {{"fly-away now"}, "unknown command"},
        // The order of a game's commands.
        {{"start", "start"}, "the game has started already"},
        {{"start", "seed 3"}, "the seed must be set before start"},
        {{"shot a.png", "recording"}, "a recording says so in its first command"},
    };
    for (const auto& c : cases) {
        try {
            ParseAll(c.Lines);
            ADD_FAILURE() << "parsed: " << c.Lines.back();
        } catch (const EScriptError& error) {
            EXPECT_NE(std::string(error.what()).find(c.Error), std::string::npos)
                << c.Lines.back() << ": " << error.what();
        }
    }
}

} // namespace
