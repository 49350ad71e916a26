// Brenol: the game on the SDL driver.

#include "program/CommandLine.h"
#include "program/Console.h"
#include "program/Game.h"
#include "program/GameLoop.h"

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Answers help, version and usage errors before any game is made; only play makes one, starts it
// and hands it to RunGame, which owns it from then on and gives the exit status.
int main(int argc, char** argv) {
    const std::vector<std::string> words = OpenConsole(argc, argv);
    // The views point into the strings of words, so words has to outlive args.
    const std::vector<std::string_view> args(words.begin(), words.end());
    const TCommandLine line = ParseCommandLine(args);
    switch (line.Action) {
    case TCommandLine::TAction::Help:
        std::fputs(UsageText().c_str(), stdout);
        return ExitPlayed;
    case TCommandLine::TAction::Version:
        std::puts(VersionText().c_str());
        return ExitPlayed;
    case TCommandLine::TAction::Error:
        std::fputs(UsageErrorText(line.Error).c_str(), stderr);
        return ExitUsage;
    case TCommandLine::TAction::Play:
        break;
    }

    auto game = std::make_unique<TGame>();
    // On any other status the game is freed on return, its loop never run.
    if (const int status = game->Start(line.Options); status != ExitPlayed) {
        return status;
    }
    return RunGame(std::move(game));
}
