/*
 * Passes both Show calls to SDL's window surface update, for the whole window or the given
 * rectangles; the window is borrowed and never destroyed here.
 */
#include "platform/drivers/sdl/SdlWindowPixels.h"

class TWindowPixels::TSystem {
public:
    explicit TSystem(SDL_Window* window) : Window(window) {}

    SDL_Window* const Window;
};

TWindowPixels::TWindowPixels(SDL_Window* window) : System(std::make_unique<TSystem>(window)) {}

TWindowPixels::~TWindowPixels() = default;

void TWindowPixels::Show() {
    SDL_UpdateWindowSurface(System->Window);
}

void TWindowPixels::Show(const SDL_Rect* rects, int count) {
    SDL_UpdateWindowSurfaceRects(System->Window, rects, count);
}
