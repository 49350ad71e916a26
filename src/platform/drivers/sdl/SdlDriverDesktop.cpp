// The desktop's clock, waits and error reports: milliseconds of SDL's performance counter,
// sleeps of the thread to their edges, and a message box.

#include "platform/MessageText.h"
#include "platform/drivers/sdl/SdlDriver.h"
#include "platform/drivers/sdl/SdlPendingEvent.h"
#include "platform/drivers/sdl/SdlSystem.h"
#include "platform/drivers/sdl/SdlWait.h"

#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <ctime>

namespace {

// The longest Sleep goes without pumping the window's events.
constexpr Uint32 MaxSleepSlice = 10;
constexpr std::uint64_t NanosPerSecond = 1000000000;
constexpr std::uint64_t MsPerSecond = 1000;
constexpr int MaxTickSleeps = 4;

void SleepNanos(std::uint64_t nanos) {
    timespec wait{static_cast<std::time_t>(nanos / NanosPerSecond),
                  static_cast<long>(nanos % NanosPerSecond)};
    timespec rest{};
    while (nanosleep(&wait, &rest) != 0 && errno == EINTR) {
        wait = rest;
    }
}

} // namespace

void TSdlDriver::StartSystem() {
    CountsPerSecond = SDL_GetPerformanceFrequency();
    ClockOrigin = SDL_GetPerformanceCounter();
}

std::uint64_t TSdlDriver::MsAt(std::uint64_t counter) const {
    const std::uint64_t counts = counter - ClockOrigin;
    return counts / CountsPerSecond * MsPerSecond +
           counts % CountsPerSecond * MsPerSecond / CountsPerSecond;
}

std::uint32_t TSdlDriver::Clock() {
    return static_cast<std::uint32_t>(MsAt(SDL_GetPerformanceCounter()));
}

void TSdlDriver::Sleep(std::uint32_t ms) {
    // The bonus count waits here for seconds on end. Pumping SDL's events lets the window
    // answer the window manager's pings, so that the desktop does not take the game for
    // hung; the events stay queued, in their order, for the loop to dispatch once the count
    // is over.
    const std::uint32_t start = Clock();
    while (true) {
        SDL_PumpEvents();
        const std::uint32_t waited = Clock() - start;
        if (waited >= ms) {
            return;
        }
        SDL_Delay(std::min<Uint32>(ms - waited, MaxSleepSlice));
    }
}

void TSdlDriver::WaitMessage() {
    YieldedAtOnce = false;
    if (QuitPosted || Pending->Held) {
        return;
    }
    if (SDL_WaitEvent(&Pending->Event) != 0) {
        Pending->Held = true;
    }
}

void TSdlDriver::YieldIdle(std::optional<std::uint32_t> idleUntil) {
    if (idleUntil && !QuitPosted && !Pending->Held) {
        YieldedAtOnce = false;
        // Until the millisecond before the handler's work a message may end the wait; the
        // rest is one sleep to the edge of the tick that is due, so that a frame is played
        // on its millisecond after one wake-up, not after a wait and a second sleep.
        const auto ahead = static_cast<std::int32_t>(*idleUntil - Clock());
        // SDL's wait keeps to SDL's ticks, which are this clock's within a millisecond.
        if (ahead > 1 && WaitSdlEventUntil(Pending->Event, SDL_GetTicks() + ahead - 1)) {
            Pending->Held = true;
            return;
        }
        SleepUntilTick(*idleUntil);
        return;
    }
    // A handler with more to do gave no hint: a frame was just played, and its next call
    // says when the next one is due. The first such yield returns at once; one that follows
    // it sleeps to the next tick, so that a handler that keeps asking never spins.
    if (!YieldedAtOnce) {
        YieldedAtOnce = true;
        return;
    }
    SleepUntilTick(Clock() + 1);
    YieldedAtOnce = false;
}

void TSdlDriver::SleepUntilTick(std::uint32_t tick) const {
    // A sleep that ends a moment early is met by the next one.
    for (int i = 0; i < MaxTickSleeps; ++i) {
        const std::uint64_t now = SDL_GetPerformanceCounter();
        const std::uint64_t nowMs = MsAt(now);
        const auto ahead = static_cast<std::int32_t>(tick - static_cast<std::uint32_t>(nowMs));
        if (ahead <= 0) {
            return;
        }
        // The first count of the millisecond that tick names.
        const std::uint64_t ms = nowMs + static_cast<std::uint64_t>(ahead);
        const std::uint64_t edge =
            ClockOrigin + ms / MsPerSecond * CountsPerSecond +
            (ms % MsPerSecond * CountsPerSecond + MsPerSecond - 1) / MsPerSecond;
        const std::uint64_t counts = edge - now;
        SleepNanos(counts / CountsPerSecond * NanosPerSecond +
                   (counts % CountsPerSecond * NanosPerSecond + CountsPerSecond - 1) /
                       CountsPerSecond);
    }
}

void TSdlDriver::ShowError(const std::string& message) {
    // The box and the terminal say the same, line for line.
    const std::string text = WrapText(message);
    PrintError(text);
    if (SDL_Window* window = SdlDisplay.WindowForMessage()) {
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Brenol", text.c_str(), window);
    }
}

std::uint32_t SystemWindowFlags() {
    return SDL_WINDOW_ALLOW_HIGHDPI;
}

bool GameTogglesFullScreen() {
    return true;
}
