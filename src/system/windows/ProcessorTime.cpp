/*
 * Sums the process's kernel and user time in seconds, or gives zero when Windows refuses the
 * times.
 */
#include "program/ProcessorTime.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

double ProcessorSeconds() {
    FILETIME created{};
    FILETIME exited{};
    FILETIME kernel{};
    FILETIME user{};
    if (GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user) == 0) {
        return 0.0;
    }
    // Counted in 100-nanosecond units.
    const auto seconds = [](const FILETIME& time) {
        // Widened before the shift, which a 32-bit value could not take.
        const ULONGLONG units = (ULONGLONG{time.dwHighDateTime} << 32) | time.dwLowDateTime;
        return static_cast<double>(units) / 1e7;
    };
    return seconds(kernel) + seconds(user);
}
