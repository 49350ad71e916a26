#pragma once
// Shows what was written into the window's own pixels (SDL_GetWindowSurface). One file a
// system: Windows' is SDL's own update; on X11 SDL's update waits for the server's reply,
// a second wake-up at every frame, so Linux's sends the changed rectangles without
// waiting; on a page SDL's update copies the whole picture at every frame, so the page's
// puts only the rectangles onto the canvas.

#include <SDL.h>

#include <memory>

class TWindowPixels {
public:
    explicit TWindowPixels(SDL_Window* window);
    TWindowPixels(const TWindowPixels&) = delete;
    TWindowPixels& operator=(const TWindowPixels&) = delete;
    ~TWindowPixels();

    // The whole window.
    void Show();
    void Show(const SDL_Rect* rects, int count);

private:
    SDL_Window* const Window;
    // What a system keeps beside the window (X11: its connection); none elsewhere.
    class TSystem;
    std::unique_ptr<TSystem> System;
};
