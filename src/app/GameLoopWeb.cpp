// The page's loop: a page must not block, so the browser calls one step of the game's loop
// at each of its animation frames, and the game's waits give the page back while they last.

#include "app/GameLoop.h"

#include "app/CommandLine.h"
#include "app/Game.h"
#include "platform/Application.h"

#include <emscripten.h>

namespace {

void WebStep(void* data) {
    auto& game = *static_cast<TGame*>(data);
    if (game.App().Step()) {
        return;
    }
    emscripten_cancel_main_loop();
    delete &game;
    // The page says that the game has ended and how to play again.
    EM_ASM({
        if (Module.onGameEnded) {
            Module.onGameEnded();
        }
    });
}

} // namespace

bool CanvasIsWindow() {
    return true;
}

int RunGame(std::unique_ptr<TGame> game) {
    // The browser holds the game from here on; it lives as long as the page.
    TGame* const playing = game.release();
    playing->App().ShowMainForm();
    emscripten_set_main_loop_arg(WebStep, playing, 0, 1);
    return ExitPlayed;
}
