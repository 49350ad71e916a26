// The desktop's clock, waits and error reports: SDL's ticks, sleeps of the thread, and a
// message box.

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
// A few wake-ups at most: a late tick change is met by the next one.
constexpr int MaxYieldSleeps = 4;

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
    const std::uint64_t frequency = SDL_GetPerformanceFrequency();
    CountsPerMs = frequency >= 1000 ? frequency / 1000 : 1;
    // Watch the tick change once (within a millisecond) to learn where its edges fall.
    const Uint32 start = SDL_GetTicks();
    std::uint64_t counter = SDL_GetPerformanceCounter();
    while (SDL_GetTicks() == start) {
        counter = SDL_GetPerformanceCounter();
    }
    TickPhase = counter;
}

std::uint32_t TSdlDriver::Clock() {
    return SDL_GetTicks();
}

void TSdlDriver::Sleep(std::uint32_t ms) {
    // The bonus count waits here for seconds on end. Pumping SDL's events lets the window
    // answer the window manager's pings, so that the desktop does not take the game for
    // hung; the events stay queued, in their order, for the loop to dispatch once the count
    // is over.
    const Uint32 start = SDL_GetTicks();
    while (true) {
        SDL_PumpEvents();
        const Uint32 waited = SDL_GetTicks() - start;
        if (waited >= ms) {
            return;
        }
        SDL_Delay(std::min<Uint32>(ms - waited, MaxSleepSlice));
    }
}

void TSdlDriver::WaitMessage() {
    if (QuitPosted || Pending->Held) {
        return;
    }
    if (SDL_WaitEvent(&Pending->Event) != 0) {
        Pending->Held = true;
    }
}

void TSdlDriver::YieldIdle(std::optional<std::uint32_t> idleUntil) {
    const Uint32 tick = SDL_GetTicks();
    if (idleUntil && !QuitPosted && !Pending->Held) {
        // Asleep in one wait until the millisecond before the handler's work, unless a
        // message comes; the last millisecond is met tick by tick below, as any other.
        const auto ahead = static_cast<std::int32_t>(*idleUntil - tick);
        if (ahead > 1) {
            if (WaitSdlEventUntil(Pending->Event, *idleUntil - 1)) {
                Pending->Held = true;
            }
            return;
        }
    }
    for (int i = 0; i < MaxYieldSleeps && SDL_GetTicks() == tick; ++i) {
        const std::uint64_t now = SDL_GetPerformanceCounter();
        const std::uint64_t intoMs = (now - TickPhase) % CountsPerMs;
        const std::uint64_t counts = CountsPerMs - intoMs;
        const std::uint64_t frequency = SDL_GetPerformanceFrequency();
        SleepNanos(counts * NanosPerSecond / frequency);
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
