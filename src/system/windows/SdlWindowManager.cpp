#include "drivers/sdl/SdlWindowManager.h"

// Windows takes full screen itself: no window manager is asked.
bool WindowManagerTakesFullScreen(SDL_Window* /*window*/) {
    return true;
}
