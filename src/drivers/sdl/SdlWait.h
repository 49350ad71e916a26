#pragma once
// Waiting for SDL's next event until a given tick, as exactly as this system lets SDL wait.
// SDL waits on Windows with a window timer (SetTimer), which wakes up to a timer tick late
// (measured under Wine: two frames in five 3 to 8 ms late); on Linux its wait wakes within
// the millisecond, but not on its edge.

#include <SDL.h>

#include <cstdint>

// True with the event in event when one came before SDL's tick reached deadline.
bool WaitSdlEventUntil(SDL_Event& event, Uint32 deadline);

// The longest time before a millisecond that this system's sleep to its edge keeps to
// (ms): from there on the driver sleeps, deaf to events, rather than waiting for them. On
// Linux more than a frame's wait, so that a frame costs one wake-up, not a wait and a sleep;
// on Windows the wait for messages may run over by a millisecond, so there it stops two
// milliseconds short and the rest is a short sleep.
extern const std::int32_t LongestExactSleep;

// Sleeps the thread for nanos nanoseconds, or as little more as this system can.
void SleepNanos(std::uint64_t nanos);
