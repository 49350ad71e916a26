// Brenol: the game on the SDL driver.

#include "app/uBrenol.h"
#include "platform/Application.h"
#include "platform/Errors.h"
#include "platform/drivers/sdl/SdlDriver.h"

#include <cstdio>
#include <memory>

namespace {

// Null when there is no display to play on; the reason is on standard error.
std::unique_ptr<TSdlDriver> StartDriver() {
    try {
        return std::make_unique<TSdlDriver>();
    } catch (const EPlatformError& error) {
        std::fprintf(stderr, "brenol: cannot open the display: %s\n", error.what());
        return nullptr;
    }
}

} // namespace

int main() {
    const std::unique_ptr<TSdlDriver> driver = StartDriver();
    if (!driver) {
        return 1;
    }
    TApplication app(*driver);
    Application = &app;
    app.Initialize();
    Form1 = app.CreateForm<TForm1>();
    app.Run();
    Application = nullptr;
    return 0;
}
