#include "drivers/sdl/SdlDisplayScale.h"

#include <SDL.h>

// The manifest has said it already, where Windows reads manifests; SDL's asking, which falls
// back to the best the system has, covers an exe started without it. The coordinates stay
// pixels: no scaled points.
void TellSdlDisplayScale() {
    SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
    SDL_SetHint(SDL_HINT_WINDOWS_DPI_SCALING, "0");
}
