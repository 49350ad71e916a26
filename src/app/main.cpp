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

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace {

// Null when there is no display to play on; the reason is on standard error.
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

#ifdef __EMSCRIPTEN__
// In a web page the loop must not block: the browser calls one step of it at each of its
// animation frames, and the game's waits give the page back while they last.
struct TWebGame {
    std::unique_ptr<TSdlDriver> Driver;
    std::unique_ptr<TApplication> App;
};

void WebStep(void* data) {
    auto& game = *static_cast<TWebGame*>(data);
    if (game.App->Step()) {
        return;
    }
    emscripten_cancel_main_loop();
    game.App.reset();
    Application = nullptr;
    game.Driver.reset();
    // The page says that the game has ended and how to play again.
    EM_ASM({
        if (Module.onGameEnded) {
            Module.onGameEnded();
        }
    });
}

int RunGame(std::unique_ptr<TSdlDriver> driver, std::unique_ptr<TApplication> app) {
    static TWebGame game;
    game = {std::move(driver), std::move(app)};
    game.App->ShowMainForm();
    emscripten_set_main_loop_arg(WebStep, &game, 0, 1);
    return ExitPlayed;
}
#else
int RunGame(std::unique_ptr<TSdlDriver> driver, std::unique_ptr<TApplication> app) {
    app->Run();
    app.reset();
    Application = nullptr;
    driver.reset();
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

    std::unique_ptr<TSdlDriver> driver = StartDriver(line.Options);
    if (!driver) {
        return ExitNoDisplay;
    }
    auto app = std::make_unique<TApplication>(*driver);
    Application = app.get();
    app->Initialize();
    app->CreateForm(Form1);
    return RunGame(std::move(driver), std::move(app));
}
