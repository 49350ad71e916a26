// The desktop's loop: the game's own, until the game ends.

#include "app/GameLoop.h"

#include "app/CommandLine.h"
#include "app/Game.h"
#include "platform/Application.h"

bool CanvasIsWindow() {
    return false;
}

int RunGame(std::unique_ptr<TGame> game) {
    game->App().ShowMainForm();
    while (game->Step()) {
    }
    const int status = game->Finish();
    game.reset();
    return status;
}
