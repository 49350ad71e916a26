#pragma once
// The one event WaitMessage took from SDL's queue to learn that one was there: the SDL
// driver's own, shared by its files.

#include "drivers/sdl/SdlDriver.h"

#include <SDL.h>

struct TSdlDriver::TPendingEvent {
    SDL_Event Event{};
    bool Held = false;
};
