// The command line: what each argument list asks for, and the one line naming a wrong one.

#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

using TAction = TCommandLine::TAction;

struct TCase {
    std::vector<std::string_view> Args;
    TAction Action;
    bool Window = false;
    // For TAction::Error: text the one-line message holds.
    std::string Error;
};

class TCommandLineCases : public ::testing::TestWithParam<TCase> {};

TEST_P(TCommandLineCases, AsksForWhatItSays) {
    const TCase& c = GetParam();
    const TCommandLine line = ParseCommandLine(c.Args);
    EXPECT_EQ(line.Action, c.Action);
    if (c.Action == TAction::Error) {
        EXPECT_NE(line.Error.find(c.Error), std::string::npos) << line.Error;
        EXPECT_EQ(line.Error.find('\n'), std::string::npos) << line.Error;
    } else {
        EXPECT_EQ(line.Options.Window, c.Window);
    }
}

TCase Plays(std::vector<std::string_view> args, bool window = false) {
    return {std::move(args), TAction::Play, window, ""};
}

TCase Fails(std::vector<std::string_view> args, std::string error) {
    return {std::move(args), TAction::Error, false, std::move(error)};
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, TCommandLineCases,
    ::testing::Values(Plays({}), Plays({"--fullscreen"}), Plays({"--window"}, true),
                      Plays({"--window", "--fullscreen"}, false),
                      TCase{{"--help"}, TAction::Help, false, ""},
                      TCase{{"-h"}, TAction::Help, false, ""},
                      TCase{{"--window", "--version"}, TAction::Version, true, ""},
                      Fails({"--bogus"}, "unknown option '--bogus'"),
                      Fails({"--window", "level3"}, "unexpected argument 'level3'"),
                      Fails({"-"}, "unexpected argument '-'"),
                      Fails({"--window=2"}, "takes no value"),
                      // The line is wrong as a whole, even after --help.
                      Fails({"--help", "--bogus"}, "'--bogus'")));

TEST(CommandLineText, UsageListsEveryOptionAndVersionIsTheProjects) {
    const std::string usage = UsageText();
    for (const char* option : {"--fullscreen", "--window", "--help", "--version"}) {
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    }
    EXPECT_EQ(VersionText(), "brenol 1.0.0");
}

} // namespace
