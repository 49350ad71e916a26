#include "drivers/sdl/SdlWait.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

// MsgWait's timeout runs over by up to a millisecond under Wine (its server rounds timeouts
// up to whole milliseconds), so it stops two milliseconds before the frame, never in the
// frame's own, and the rest is the sleep below.
const std::int32_t LongestExactSleep = 2;

namespace {

using DelayExecution = LONG(WINAPI*)(BOOLEAN alertable, const LARGE_INTEGER* interval);

DelayExecution FindDelayExecution() {
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    if (ntdll == nullptr) {
        return nullptr;
    }
    return reinterpret_cast<DelayExecution>(
        reinterpret_cast<void*>(GetProcAddress(ntdll, "NtDelayExecution")));
}

} // namespace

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

void SleepNanos(std::uint64_t nanos) {
    // Sleep and the C library's nanosleep take whole milliseconds (nanosleep drops the
    // fraction, and its wait goes through Wine's server, which runs over). The system's own
    // delay takes 100 ns units and, not alertable, Wine keeps it to the microsecond.
    static const DelayExecution delay = FindDelayExecution();
    if (delay == nullptr) {
        Sleep(static_cast<DWORD>((nanos + 999999) / 1000000));
        return;
    }
    LARGE_INTEGER interval;
    // Negative: an interval from now, not a time of day.
    interval.QuadPart = -static_cast<LONGLONG>((nanos + 99) / 100);
    delay(FALSE, &interval);
}
