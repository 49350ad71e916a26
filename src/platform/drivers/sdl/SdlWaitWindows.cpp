#include "platform/drivers/sdl/SdlWait.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

const std::int32_t LongestExactSleep = 1;

bool WaitSdlEventUntil(SDL_Event& event, Uint32 deadline) {
    // Windows' own wait for the thread's next message, which keeps to the millisecond that
    // SDL asks the system's timer for.
    while (SDL_PollEvent(&event) == 0) {
        const auto ahead = static_cast<Sint32>(deadline - SDL_GetTicks());
        if (ahead <= 0) {
            return false;
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(ahead), QS_ALLINPUT);
    }
    return true;
}
