#pragma once
// SDL says only in words that it ran out of memory, or of what a new thread needs; for the
// SDL driver and the picture codec, the two that include SDL.

#include <SDL.h>

#include <string_view>

inline bool SdlRanOutOfMemory() {
    const std::string_view error = SDL_GetError();
    return error == "Out of memory" || error == "Not enough resources to create thread" ||
           error == "Couldn't create audio thread";
}
