// Brenol: the game on the SDL driver.

#include "app/CommandLine.h"
#include "app/uBrenol.h"
#include "platform/Application.h"
#include "platform/DriverTap.h"
#include "platform/Errors.h"
#include "platform/drivers/sdl/SdlDriver.h"
#include "trace/Journal.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace {

TSdlPresentPath PathOf(TRendererChoice choice) {
    switch (choice) {
    case TRendererChoice::Gpu:
        return TSdlPresentPath::Gpu;
    case TRendererChoice::Software:
        return TSdlPresentPath::Software;
    case TRendererChoice::Auto:
        break;
    }
    return TSdlPresentPath::Auto;
}

// Null when there is no display to play on; the reason is on standard error.
std::unique_ptr<TSdlDriver> StartDriver(const TGameOptions& options) {
    TSdlSettings settings;
    // On a page the canvas is the window; the page may show it full screen.
#ifdef __EMSCRIPTEN__
    settings.Display.StartInWindow = true;
#else
    settings.Display.StartInWindow = options.Window;
#endif
    settings.Display.Path = PathOf(options.Renderer);
    settings.Display.WholeFactors = options.IntegerScale;
    settings.Volume = options.Volume;
    try {
        return std::make_unique<TSdlDriver>(settings);
    } catch (const EPlatformError& error) {
        std::fprintf(stderr, "brenol: %s\n", error.what());
        return nullptr;
    }
}

// The game and what runs it, freed in the reverse order of their making.
struct TGame {
    std::unique_ptr<TSdlDriver> Driver;
#ifndef __EMSCRIPTEN__
    // What the player asked to be written: the game as played, and its trace.
    std::unique_ptr<std::ofstream> Recording;
    std::unique_ptr<std::ofstream> Tracing;
    std::unique_ptr<TJournal> Journal;
    std::unique_ptr<TDriverTap> Tap;
#endif
    std::unique_ptr<TApplication> App;

    // The loop has ended: the journal is written out before the game is freed.
    void End() {
#ifndef __EMSCRIPTEN__
        if (Journal) {
            Journal->Finish();
        }
#endif
        App.reset();
        Application = nullptr;
#ifndef __EMSCRIPTEN__
        Tap.reset();
        Journal.reset();
#endif
        Driver.reset();
    }
};

#ifndef __EMSCRIPTEN__
// The file name asks to be written; false, with the reason on standard error, when it
// cannot be.
bool OpenForWriting(const std::string& name, const char* what,
                    std::unique_ptr<std::ofstream>& file) {
    if (name.empty()) {
        return true;
    }
    file = std::make_unique<std::ofstream>(name, std::ios::trunc);
    if (*file) {
        return true;
    }
    std::fprintf(stderr, "brenol: cannot write %s %s: %s\n", what, name.c_str(),
                 std::strerror(errno));
    return false;
}
#endif

#ifdef __EMSCRIPTEN__
// In a web page the loop must not block: the browser calls one step of it at each of its
// animation frames, and the game's waits give the page back while they last.
void WebStep(void* data) {
    auto& game = *static_cast<TGame*>(data);
    if (game.App->Step()) {
        return;
    }
    emscripten_cancel_main_loop();
    game.End();
    // The page says that the game has ended and how to play again.
    EM_ASM({
        if (Module.onGameEnded) {
            Module.onGameEnded();
        }
    });
}

int RunGame(TGame& made) {
    static TGame game;
    game = std::move(made);
    game.App->ShowMainForm();
    emscripten_set_main_loop_arg(WebStep, &game, 0, 1);
    return ExitPlayed;
}
#else
int RunGame(TGame& game) {
    game.App->Run();
    game.End();
    return ExitPlayed;
}
#endif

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

    TGame game;
#ifndef __EMSCRIPTEN__
    // Before the window opens: a file that cannot be written ends the start there.
    if (!OpenForWriting(line.Options.RecordFile, "the recording", game.Recording) ||
        !OpenForWriting(line.Options.TraceFile, "the trace", game.Tracing)) {
        return ExitCannotStart;
    }
#endif
    game.Driver = StartDriver(line.Options);
    if (!game.Driver) {
        return ExitCannotStart;
    }
    TDriver* driver = game.Driver.get();
#ifndef __EMSCRIPTEN__
    if (game.Recording || game.Tracing) {
        game.Journal = std::make_unique<TJournal>(game.Recording.get(), game.Tracing.get());
        game.Tap = std::make_unique<TDriverTap>(*game.Driver, *game.Journal);
        driver = game.Tap.get();
    }
#endif
    game.App = std::make_unique<TApplication>(*driver);
    Application = game.App.get();
    game.App->Initialize();
    game.App->CreateForm(Form1);
#ifndef __EMSCRIPTEN__
    if (game.Journal) {
        game.Journal->Watch(*game.App, *Form1);
    }
#endif
    return RunGame(game);
}
