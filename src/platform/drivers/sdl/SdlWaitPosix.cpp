#include "platform/drivers/sdl/SdlWait.h"

namespace {

// SDL's wait ends within the millisecond before its deadline, and the caller's sleep to the
// tick's edge would be a second wake-up in every frame: a wait as short as a frame's is
// left wholly to that sleep, and the messages meanwhile wait for the frame.
constexpr Sint32 LongestSleptThrough = 40;

} // namespace

bool WaitSdlEventUntil(SDL_Event& event, Uint32 deadline) {
    const auto ahead = static_cast<Sint32>(deadline - SDL_GetTicks());
    return ahead > LongestSleptThrough &&
           SDL_WaitEventTimeout(&event, ahead - LongestSleptThrough) != 0;
}
