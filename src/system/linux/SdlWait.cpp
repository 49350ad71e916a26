/*
 * Waits for an SDL event up to a tick, or sleeps by nanosleep.
 */
#include "drivers/sdl/SdlWait.h"

#include <cerrno>
#include <ctime>

const std::int32_t LongestExactSleep = 40;

bool WaitSdlEventUntil(SDL_Event& event, Uint32 deadline) {
    // The signed difference survives the tick counter's wrap: deadline 5 at tick 0xFFFFFFFB is 10
    // ahead.
    const auto ahead = static_cast<Sint32>(deadline - SDL_GetTicks());
    return ahead > 0 && SDL_WaitEventTimeout(&event, ahead) != 0;
}

void SleepNanos(std::uint64_t nanos) {
    constexpr std::uint64_t NanosPerSecond = 1000000000;
    timespec wait{static_cast<std::time_t>(nanos / NanosPerSecond),
                  static_cast<long>(nanos % NanosPerSecond)};
    timespec rest{};
    // A signal cuts the sleep short, and rest holds what remains.
    while (nanosleep(&wait, &rest) != 0 && errno == EINTR) {
        wait = rest;
    }
}
