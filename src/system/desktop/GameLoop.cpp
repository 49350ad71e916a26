// The desktop's loop: the game's own, until the game ends.

#include "program/GameLoop.h"

#include "platform/Application.h"
#include "program/CommandLine.h"
#include "program/Game.h"

bool CanvasIsWindow() {
    return false;
}

std::string_view WayOutAfterError() {
    return "Once this box is closed, Space or Escape closes the game.";
}

int RunGame(std::unique_ptr<TGame> game) {
    game->App().ShowMainForm();
    while (game->Step()) {
    }
    const int status = game->Finish();
    game.reset();
    return status;
}
