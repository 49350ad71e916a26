#include "platform/drivers/sdl/SdlWindowManager.h"

// Windows and the page take full screen themselves.
bool WindowManagerTakesFullScreen(SDL_Window* /*window*/) {
    return true;
}
