#include "app/Game.h"

#include "app/Console.h"
#include "app/GameFolder.h"
#include "app/GameLoop.h"
#include "app/uBrenol.h"
#include "platform/Application.h"
#include "platform/Errors.h"
#include "platform/drivers/sdl/SdlDriver.h"

namespace {

// Null when there is no display to play on; the reason is on standard error.
std::unique_ptr<TSdlDriver> StartDriver(const TGameOptions& options) {
    TSdlSettings settings;
    settings.Display.StartInWindow = options.Window || CanvasIsWindow();
    settings.Renderer = options.Renderer;
    settings.Display.WholeFactors = options.IntegerScale;
    settings.Volume = options.Volume;
    try {
        return std::make_unique<TSdlDriver>(settings);
    } catch (const EPlatformError& error) {
        ReportStartError(error.what());
        return nullptr;
    }
}

} // namespace

TGame::TGame() = default;

TGame::~TGame() {
    Journal.Finish();
    if (Application) {
        Application.reset();
        ::Application = nullptr;
    }
}

int TGame::Start(const TGameOptions& options) {
    // Before the window opens: a file that cannot be written ends the start there.
    if (!Journal.Open(options)) {
        return ExitCannotStart;
    }
    EnterGameFolder();
    Driver = StartDriver(options);
    if (!Driver) {
        return ExitCannotStart;
    }
    Application = std::make_unique<TApplication>(Journal.InFront(*Driver));
    ::Application = Application.get();
    Application->Initialize();
    Application->CreateForm(Form1);
    Journal.Watch(*Application, *Form1);
    return ExitPlayed;
}
