#pragma once
// Shows what was written into the window's own pixels (SDL_GetWindowSurface): SDL's update
// on the desktop; on a page only the rectangles go onto the canvas, where SDL's update
// would copy the whole picture at every frame. One file a system: SdlWindowPixelsDesktop,
// SdlWindowPixelsPage.

#include <SDL.h>

// The whole window.
void ShowWindowPixels(SDL_Window* window);
void ShowWindowPixels(SDL_Window* window, const SDL_Rect* rects, int count);
