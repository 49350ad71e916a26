#pragma once
// Waiting for SDL's next event until a given tick, as exactly as this system lets SDL wait.
// SDL waits on Windows with a window timer (SetTimer), which wakes up to a timer tick late
// (measured under Wine: two frames in five 3 to 8 ms late); on Linux its wait wakes within
// the millisecond, but not on its edge.

#include <SDL.h>

// True with the event in event when one came before SDL's tick reached deadline. Without
// one the wait may end sooner (on Linux, a frame's wait before it, or at once for a
// shorter one): the caller sleeps the rest to the tick's edge.
bool WaitSdlEventUntil(SDL_Event& event, Uint32 deadline);
