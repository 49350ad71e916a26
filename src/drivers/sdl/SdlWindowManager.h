#pragma once
// Whether anyone acts on the game's request for full screen. On X11 a window manager may or
// may not be running, and SDL waits 100 ms each way for one that never answers; elsewhere
// the system itself always takes the request.

struct SDL_Window;

// Someone will put window in full screen when SDL asks: where not, the window covers the
// screen itself.
bool WindowManagerTakesFullScreen(SDL_Window* window);
