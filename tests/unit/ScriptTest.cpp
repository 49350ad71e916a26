// A recording read whole before a replay: what it gives the game before and after start, and
// the line named for each kind of file that cannot be replayed.

#include "trace/Script.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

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
        {"\x89PNG\x01\x02\n", "line 1: ?PNG??: not a command"},
        {"start\nstep -1\n", "line 2: step: the count must be a whole number"},
        {"start\nkey F1\n", "line 2: key: unknown key \"F1\""},
        {"start\nseed 3\n", "line 2: seed: the seed must be set before start"},
        {"step\nstart\n", "line 1: step: the game must start before its first step"},
        {"seed 1\n# no game\n", "line 2: the game never starts"},
        {"", "the game never starts"},
        {"start\nrecording\n", "line 2: recording: a recording says so in its first command"},
        // Cut short: no end, and the last line is cut within itself.
        {"recording\nstart\nstep\nclock 1", "the recording is incomplete: it ends at line 3"},
        {"recording\nstart\nstep\n", "the recording is incomplete: it ends at line 3"},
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

} // namespace
