#include "drivers/sdl/SdlWindowManager.h"

// A page's full screen is the browser's, which always takes the request.
bool WindowManagerTakesFullScreen(SDL_Window* /*window*/) {
    return true;
}
