// The page's loop: a page must not block, so the browser calls a step of the game's loop at
// a time, and the game's waits give the page back while they last. The driver's waits say
// when the next step comes: when the next frame is due, at once, or, waiting for a key, on a
// short timer.

#include "program/GameLoop.h"

#include "game/GamePhase.h"
#include "game/uBrenol.h"
#include "platform/Application.h"
#include "program/CommandLine.h"
#include "program/Game.h"
#include "system/web/SdlSoundFeed.h"

#include <emscripten.h>

namespace {

// A played frame leaves the game's idle handler with more to do at once, and its next call
// only says when the next frame is due: both are taken in one turn, so that the page turns
// once a frame, not twice. A third step at once waits for the next turn, which gives the
// browser its own.
bool StepsAgainAtOnce() {
    int mode = 0;
    int value = 0;
    emscripten_get_main_loop_timing(&mode, &value);
    return mode == EM_TIMING_SETIMMEDIATE;
}

void WebStep(void* data) {
    auto& game = *static_cast<TGame*>(data);
    bool playing = game.Step();
    if (playing && StepsAgainAtOnce()) {
        playing = game.Step();
    }
    if (playing) {
        FeedPageSound();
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

std::string_view WayOutAfterError() {
    return {};
}

int RunGame(std::unique_ptr<TGame> game) {
    // The browser holds the game from here on; it lives as long as the page.
    TGame* const playing = game.release();
    playing->App().ShowMainForm();
    emscripten_set_main_loop_arg(WebStep, playing, 0, 1);
    return ExitPlayed;
}

// The page asks which phase the game stands in, by the game's own name, to name only the
// keys that do something there and to show the touch controls that do; "" before the game
// is made and after it is gone.
extern "C" EMSCRIPTEN_KEEPALIVE const char* BrenolPhase() {
    if (Application == nullptr || Form1 == nullptr) {
        return "";
    }
    return GamePhaseName(Form1->Phase()).data();
}
