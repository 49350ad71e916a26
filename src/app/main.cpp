// Brenol: the game on the SDL driver.

#include "app/CommandLine.h"
#include "app/uBrenol.h"
#include "platform/Application.h"
#include "platform/Errors.h"
#include "platform/drivers/sdl/SdlDriver.h"

#include <cstdio>
#include <memory>
#include <string_view>
#include <vector>

namespace {

// Null when there is no display to play on; the reason is on standard error.
std::unique_ptr<TSdlDriver> StartDriver(const TGameOptions& options) {
    try {
        return std::make_unique<TSdlDriver>(TSdlSettings{options.Window});
    } catch (const EPlatformError& error) {
        std::fprintf(stderr, "brenol: %s\n", error.what());
        return nullptr;
    }
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    const TCommandLine line = ParseCommandLine(args);
    switch (line.Action) {
    case TCommandLine::TAction::Help:
        std::fputs(UsageText().c_str(), stdout);
        return ExitPlayed;
    case TCommandLine::TAction::Version:
        std::puts(VersionText().c_str());
        return ExitPlayed;
    case TCommandLine::TAction::Error:
        std::fprintf(stderr, "brenol: %s\n%s", line.Error.c_str(), UsageText().c_str());
        return ExitUsage;
    case TCommandLine::TAction::Play:
        break;
    }

    const std::unique_ptr<TSdlDriver> driver = StartDriver(line.Options);
    if (!driver) {
        return ExitNoDisplay;
    }
    TApplication app(*driver);
    Application = &app;
    app.Initialize();
    Form1 = app.CreateForm<TForm1>();
    app.Run();
    Application = nullptr;
    return ExitPlayed;
}
