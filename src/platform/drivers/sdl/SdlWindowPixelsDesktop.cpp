/*
 * Hands the window surface, whole or by rectangles, to SDL's own update.
 */
#include "platform/drivers/sdl/SdlWindowPixels.h"

void ShowWindowPixels(SDL_Window* window) {
    SDL_UpdateWindowSurface(window);
}

void ShowWindowPixels(SDL_Window* window, const SDL_Rect* rects, int count) {
    SDL_UpdateWindowSurfaceRects(window, rects, count);
}
