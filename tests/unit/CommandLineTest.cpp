// The command line: what each argument list asks for, and the one line naming a wrong one.

#include "program/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

using TAction = TCommandLine::TAction;

// One row of the table below: an argument list and what ParseCommandLine must make of it. Plays
// and Fails build the common rows, and the Help and Version rows are written out in full.
// AsksForWhatItSays runs once for each row and reads Window or Error depending on Action, so the
// field a row does not use has no effect on the result.
struct TCase {
    std::vector<std::string_view> Args;
    TAction Action;
    bool Window = false;
    // For TAction::Error: text the one-line message holds.
    std::string Error;
};

class TCommandLineCases : public ::testing::TestWithParam<TCase> {};

// The checks are EXPECTs, so a row with the wrong Action still goes on to the next check and
// reports what the parser did return.
TEST_P(TCommandLineCases, AsksForWhatItSays) {
    const TCase& c = GetParam();
    const TCommandLine line = ParseCommandLine(c.Args);
    EXPECT_EQ(line.Action, c.Action);
    if (c.Action == TAction::Error) {
        // A substring match, so a row can give just the telling part, such as "takes no value". An
        // empty Error would be found in any message and check nothing but the Action.
        EXPECT_NE(line.Error.find(c.Error), std::string::npos) << line.Error;
        EXPECT_EQ(line.Error.find('\n'), std::string::npos) << line.Error;
    } else {
        // Checked for Help and Version too: "--window --version" must still come back with Window
        // true. No other option is compared here, so a row that sets one needs a test of its own.
        EXPECT_EQ(line.Options.Window, c.Window);
    }
}

// For "--window --fullscreen" the expected window is false: the later of the two wins.
TCase Plays(std::vector<std::string_view> args, bool window = false) {
    return {std::move(args), TAction::Play, window, ""};
}

// The false for Window only fills the place, since the test does not read it for an Error row.
TCase Fails(std::vector<std::string_view> args, std::string error) {
    return {std::move(args), TAction::Error, false, std::move(error)};
}

// GoogleTest numbers these rows from 0 in the test names, so a row put in the middle renumbers
// those after it.
INSTANTIATE_TEST_SUITE_P(
    Arguments, TCommandLineCases,
    ::testing::Values(
        Plays({}), Plays({"--fullscreen"}), Plays({"--window"}, true),
        Plays({"--window", "--fullscreen"}, false), TCase{{"--help"}, TAction::Help, false, ""},
        TCase{{"-h"}, TAction::Help, false, ""},
        TCase{{"--window", "--version"}, TAction::Version, true, ""},
        Fails({"--bogus"}, "unknown option '--bogus'"),
        Fails({"--window", "level3"}, "unexpected argument 'level3'"),
        Fails({"-"}, "unexpected argument '-'"), Fails({"--window=2"}, "takes no value"),
        // The line is wrong as a whole, even after --help.
        Fails({"--help", "--bogus"}, "'--bogus'"),
        // Twice is wrong whatever the option: the first --record's file would
        // be dropped without a word, and a harmless repeat is told the same.
        Fails({"--record", "a.sim", "--record", "b.sim"}, "option '--record' given twice"),
        Fails({"--window", "--window"}, "option '--window' given twice"),
        Fails({"--volume=5", "--mute", "--volume", "5"}, "'--volume' given twice"),
        Fails({"--replay", "a.sim", "--replay=a.sim"}, "'--replay' given twice"),
        Fails({"-h", "--help"}, "option '--help' given twice"),
        Fails({"--version", "--window", "--version"}, "'--version' given twice")));

TEST(CommandLine, OptionsWithValuesTakeThemEitherWayAndRefuseWrongOnes) {
    const std::vector<std::string_view> args{
        "--renderer=software", "--integer-scale", "--volume", "35", "--record", "game.sim",
        "--trace=game.jsonl"};
    const TCommandLine line = ParseCommandLine(args);
    // Fatal, because the option values below mean nothing once the line is refused; the parser's
    // message is printed as the reason.
    ASSERT_EQ(line.Action, TAction::Play) << line.Error;
    EXPECT_EQ(line.Options.Renderer, TRendererChoice::Software);
    EXPECT_TRUE(line.Options.IntegerScale);
    EXPECT_EQ(line.Options.Volume, 35);
    EXPECT_EQ(line.Options.RecordFile, "game.sim");
    EXPECT_EQ(line.Options.TraceFile, "game.jsonl");
    // Muting has no flag of its own here: it shows up as volume 0.
    EXPECT_EQ(ParseCommandLine(std::vector<std::string_view>{"--mute"}).Options.Volume, 0);
    // Nothing written to a device is overwritten.
    EXPECT_EQ(ParseCommandLine(
                  std::vector<std::string_view>{"--record", "/dev/null", "--trace", "/dev/null"})
                  .Action,
              TAction::Play);
    // One argument sets two options: the file goes to ReplayFile and the Timedemo flag is raised.
    const TCommandLine timed = ParseCommandLine(std::vector<std::string_view>{"--timedemo=g.sim"});
    EXPECT_EQ(timed.Options.ReplayFile, "g.sim");
    EXPECT_TRUE(timed.Options.Timedemo);

    // 120 * 1024 is the 122880 bytes that the message must report. The table keeps only a
    // string_view of this text, so it has to be declared before the table and outlive it.
    const std::string huge(120 * 1024, 'x');
    const struct {
        std::vector<std::string_view> Args;
        const char* Error;
    } wrong[] = {
        {{"--renderer", "vulkan"}, "'vulkan' is not auto, gpu or software"},
        {{"--volume", "101"}, "not a whole number from 0 to 100"},
        {{"--volume=-1"}, "not a whole number from 0 to 100"},
        {{"--volume", "5x"}, "not a whole number from 0 to 100"},
        {{"--volume"}, "needs a value"},
        {{"--volume="}, "needs a value"},
        {{"--record"}, "needs a value"},
        {{"--trace="}, "needs a value"},
        {{"--replay", "a.sim", "--timedemo", "b.sim"}, "one recording at a time"},
        // One would overwrite the other.
        {{"--record", "game.sim", "--trace", "./game.sim"}, "name the same file, './game.sim'"},
        {{"--replay", "game.sim", "--trace", "game.sim"}, "--trace and --replay name the same"},
        {{"--renderer", huge},
         "'xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...' (122880 bytes)"},
        // A terminal is not told to do anything by a value it is shown.
        {{"--renderer", "\x1b[2Jgpu"}, "'\\x1b[2Jgpu' is not auto, gpu or software"},
    };
    for (const auto& c : wrong) {
        const TCommandLine refused = ParseCommandLine(c.Args);
        EXPECT_EQ(refused.Action, TAction::Error) << c.Error;
        // Control characters must arrive spelled out: the row with the escape byte expects a
        // backslash, x, 1 and b as four plain characters.
        EXPECT_NE(refused.Error.find(c.Error), std::string::npos) << refused.Error;
        // The limit is on the whole message, not just the quoted value, and it holds for every
        // row, the 122880-byte one included.
        EXPECT_LT(refused.Error.size(), 200u) << "a value of any length is cut";
    }
}

TEST(CommandLineText, UsageListsEveryOptionAndVersionIsTheProjects) {
    const std::string usage = UsageText();
    // Options that take a value are searched for together with its placeholder, one space between,
    // so a change to that spelling or spacing in the usage text fails here.
    for (const char* option :
         {"--fullscreen", "--window", "--renderer auto|gpu|software", "--integer-scale", "--mute",
          "--volume N", "--record FILE", "--trace FILE", "--replay FILE", "--timedemo FILE",
          "--help", "--version"}) {
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    }
    // Neither the package nor the Windows zip installs the simulator.
    EXPECT_EQ(usage.find("brenol-sim"), std::string::npos) << usage;
    // The whole text is compared, with no newline at its end, so a new version number has to be
    // changed here as well.
    EXPECT_EQ(VersionText(), "brenol 1.0.0");
}

TEST(CommandLineText, AWrongLineIsNamedInOneLineThatSaysWhereTheHelpIs) {
    // The message is put in as it stands, between the program's name and the hint. It takes up one
    // line only if it holds no newline itself, which the Error rows above check.
    EXPECT_EQ(UsageErrorText("unknown option '--x'"),
              "brenol: unknown option '--x'\nTry 'brenol --help' for more information.\n");
}

} // namespace
