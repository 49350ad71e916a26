// The desktop's clock, waits and error reports: milliseconds of SDL's performance counter,
// sleeps of the thread to their edges, and a message box.

#include "drivers/sdl/SdlDriver.h"
#include "drivers/sdl/SdlMessageBox.h"
#include "drivers/sdl/SdlPendingEvent.h"
#include "drivers/sdl/SdlSystem.h"
#include "drivers/sdl/SdlWait.h"

#include <SDL.h>

#include <algorithm>
#include <memory>

namespace {

// The longest Sleep goes without pumping the window's events.
constexpr Uint32 MaxSleepSlice = 10;
constexpr std::uint64_t NanosPerSecond = 1000000000;
constexpr std::uint64_t MsPerSecond = 1000;
constexpr int MaxTickSleeps = 4;

// The performance counter's counts in ms milliseconds, rounded up: the first count of the
// millisecond ms, from the clock's origin.
std::uint64_t CountsIn(std::uint64_t ms, std::uint64_t countsPerSecond) {
    return ms / MsPerSecond * countsPerSecond +
           (ms % MsPerSecond * countsPerSecond + MsPerSecond - 1) / MsPerSecond;
}

} // namespace

// The clock: milliseconds of SDL's performance counter since start. SDL's own ticks change
// once a second in the middle of a millisecond and once a second only after two (on Linux),
// which a sleep to a tick's edge cannot foresee.
struct TSdlDriver::TSystem {
    TSystem();

    std::uint32_t Clock() const {
        return static_cast<std::uint32_t>(MsAt(SDL_GetPerformanceCounter()));
    }
    // The clock's milliseconds at a reading of the performance counter.
    std::uint64_t MsAt(std::uint64_t counter) const;
    // A sleep until the clock reads tick, which wakes just past the edge of its millisecond.
    void SleepUntilTick(std::uint32_t tick) const;

    std::uint64_t CountsPerSecond = 1;
    std::uint64_t ClockOrigin = 0;
    // The last yield returned at once, without a sleep or a wait since.
    bool YieldedAtOnce = false;
};

TSdlDriver::TSystem::TSystem() : CountsPerSecond(SDL_GetPerformanceFrequency()) {
    // The clock's milliseconds change where SDL's ticks do (found within a millisecond)
    // and read as they do: on Windows, where SDL's ticks change evenly, the two are the
    // same clock, and SDL's waits keep to it.
    const Uint32 start = SDL_GetTicks();
    std::uint64_t counter = SDL_GetPerformanceCounter();
    Uint32 tick = start;
    while (tick == start) {
        counter = SDL_GetPerformanceCounter();
        tick = SDL_GetTicks();
    }
    ClockOrigin = counter - CountsIn(tick, CountsPerSecond);
}

std::uint64_t TSdlDriver::TSystem::MsAt(std::uint64_t counter) const {
    const std::uint64_t counts = counter - ClockOrigin;
    return counts / CountsPerSecond * MsPerSecond +
           counts % CountsPerSecond * MsPerSecond / CountsPerSecond;
}

void TSdlDriver::TSystem::SleepUntilTick(std::uint32_t tick) const {
    // A sleep that ends a moment early is met by the next one.
    for (int i = 0; i < MaxTickSleeps; ++i) {
        const std::uint64_t now = SDL_GetPerformanceCounter();
        const std::uint64_t nowMs = MsAt(now);
        const auto ahead = static_cast<std::int32_t>(tick - static_cast<std::uint32_t>(nowMs));
        if (ahead <= 0) {
            return;
        }
        const std::uint64_t edge =
            ClockOrigin + CountsIn(nowMs + static_cast<std::uint64_t>(ahead), CountsPerSecond);
        const std::uint64_t counts = edge - now;
        SleepNanos(counts / CountsPerSecond * NanosPerSecond +
                   (counts % CountsPerSecond * NanosPerSecond + CountsPerSecond - 1) /
                       CountsPerSecond);
    }
}

std::unique_ptr<TSdlDriver::TSystem, TSdlDriver::TSystemEnd> TSdlDriver::StartSystem() {
    return std::unique_ptr<TSystem, TSystemEnd>(new TSystem());
}

void TSdlDriver::TSystemEnd::operator()(TSystem* system) const {
    delete system;
}

std::uint32_t TSdlDriver::Clock() {
    return System->Clock();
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
    ToggleIfAsked();
    System->YieldedAtOnce = false;
    if (QuitPosted || Pending->Held) {
        return;
    }
    if (SDL_WaitEvent(&Pending->Event) != 0) {
        Pending->Held = true;
    }
}

void TSdlDriver::YieldIdle(std::optional<std::uint32_t> idleUntil) {
    ToggleIfAsked();
    if (idleUntil && !QuitPosted && !Pending->Held) {
        System->YieldedAtOnce = false;
        // Messages end the wait until the frame is a sleep away; the rest is one sleep to
        // the edge of the millisecond that is due, and messages meanwhile wait for the frame,
        // which reads the keys after taking them.
        const auto ahead = static_cast<std::int32_t>(*idleUntil - Clock());
        if (ahead > LongestExactSleep) {
            // SDL's wait keeps to SDL's ticks, which are this clock's within a millisecond.
            if (WaitSdlEventUntil(Pending->Event, SDL_GetTicks() + (ahead - LongestExactSleep))) {
                Pending->Held = true;
                return;
            }
            // A wait that ended short of it leaves the rest to the loop's next turn.
            if (static_cast<std::int32_t>(*idleUntil - Clock()) > LongestExactSleep) {
                return;
            }
        }
        System->SleepUntilTick(*idleUntil);
        return;
    }
    // A handler with more to do gave no hint: a frame was just played, and its next call
    // says when the next one is due. The first such yield returns at once; one that follows
    // it sleeps to the next tick, so that a handler that keeps asking never spins.
    if (!System->YieldedAtOnce) {
        System->YieldedAtOnce = true;
        return;
    }
    System->SleepUntilTick(Clock() + 1);
    System->YieldedAtOnce = false;
}

void TSdlDriver::ShowError(const std::string& message) {
    // A terminal breaks its own lines.
    PrintError(message);
    if (SDL_Window* window = SdlDisplay.WindowForMessage()) {
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Brenol", MessageBoxText(message).c_str(),
                                 window);
    }
}

std::uint32_t SystemWindowFlags() {
    return SDL_WINDOW_ALLOW_HIGHDPI;
}

bool GameTogglesFullScreen() {
    return true;
}
