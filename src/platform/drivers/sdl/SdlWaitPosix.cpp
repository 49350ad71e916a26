/*
 * Waits on SDL's own timeout, returning false without polling once the deadline has passed.
 */
#include "platform/drivers/sdl/SdlWait.h"

const std::int32_t LongestExactSleep = 40;

bool WaitSdlEventUntil(SDL_Event& event, Uint32 deadline) {
    // The signed difference stays right when the tick counter wraps.
    const auto ahead = static_cast<Sint32>(deadline - SDL_GetTicks());
    return ahead > 0 && SDL_WaitEventTimeout(&event, ahead) != 0;
}
