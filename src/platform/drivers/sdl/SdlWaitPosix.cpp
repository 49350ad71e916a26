#include "platform/drivers/sdl/SdlWait.h"

bool WaitSdlEventUntil(SDL_Event& event, Uint32 deadline) {
    const auto ahead = static_cast<Sint32>(deadline - SDL_GetTicks());
    return ahead > 0 && SDL_WaitEventTimeout(&event, ahead) != 0;
}
