/*
 * Shows the window's SDL surface, whole or by rectangles, through SDL's own calls, with no system
 * state kept.
 */
#include "drivers/sdl/SdlWindowPixels.h"

class TWindowPixels::TSystem {};

TWindowPixels::TWindowPixels(SDL_Window* window) : Window(window) {}

TWindowPixels::~TWindowPixels() = default;

void TWindowPixels::Show() {
    SDL_UpdateWindowSurface(Window);
}

void TWindowPixels::Show(const SDL_Rect* rects, int count) {
    SDL_UpdateWindowSurfaceRects(Window, rects, count);
}
