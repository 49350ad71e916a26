// The page's clock, waits and error reports. A page must never block: the page's loop is
// emscripten's main loop (GameLoop.cpp beside this file), and a wait says when it turns next, on
// the browser's timers, never at its animation frames, whose rate is the display's. The clock
// stands still while the page is hidden, and so does the sound: a tab in the background
// loses no time of the level.

#include "drivers/sdl/SdlDriver.h"
#include "drivers/sdl/SdlSystem.h"
#include "system/web/SdlSoundFeed.h"

#include <SDL.h>
#include <emscripten.h>

#include <cmath>
#include <cstdint>
#include <memory>

namespace {

// The page's milliseconds, kept on the module so the clock and its listener share them.
// clang-format off
EM_JS(void, StartPageClock, (), {
    const clock = {hidden: 0, since: null, suspended: null};
    clock.now = function() {
        const now = performance.now();
        return now - clock.hidden - (clock.since === null ? 0 : now - clock.since);
    };
    const hide = function() {
        clock.since = performance.now();
        const audio = Module.SDL2 && Module.SDL2.audioContext;
        if (audio && audio.state === "running") {
            clock.suspended = audio;
            audio.suspend();
        }
    };
    if (document.hidden) {
        hide();
    }
    document.addEventListener("visibilitychange", function() {
        if (document.hidden && clock.since === null) {
            hide();
        } else if (!document.hidden && clock.since !== null) {
            clock.hidden += performance.now() - clock.since;
            clock.since = null;
            if (clock.suspended) {
                clock.suspended.resume();
                clock.suspended = null;
            }
        }
    });
    Module.brenolClock = clock;
});

EM_JS(double, PageClockNow, (), { return Module.brenolClock.now(); });

// The main loop turns next once the clock reads due. Its timer counts whole milliseconds
// from the start of its turn; counted from now, and rounded up, it comes no earlier.
EM_JS(void, TurnLoopAt, (double due), {
    const wait = Math.max(0, Math.ceil(due - Module.brenolClock.now()));
    Browser.mainLoop.tickStartTime = performance.now();
    _emscripten_set_main_loop_timing(0, wait + 0.5);
});
// clang-format on

} // namespace

// The page keeps its clock on the module, and nothing here.
struct TSdlDriver::TSystem {
    TSystem() {
        StartPageClock();
        // SDL would sleep after every picture to let the browser show it, a nested timer of
        // a few milliseconds in the middle of the bonus count's steps; the page's own waits
        // give the browser its turn.
        SDL_SetHint(SDL_HINT_EMSCRIPTEN_ASYNCIFY, "0");
    }
};

std::unique_ptr<TSdlDriver::TSystem, TSdlDriver::TSystemEnd> TSdlDriver::StartSystem() {
    return std::unique_ptr<TSystem, TSystemEnd>(new TSystem());
}

void TSdlDriver::TSystemEnd::operator()(TSystem* system) const {
    delete system;
}

std::uint32_t TSdlDriver::Clock() {
    // Wraps at 2^32 as the desktop's ticks do.
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(PageClockNow()));
}

void TSdlDriver::Sleep(std::uint32_t ms) {
    // One timer for the whole wait: the browser's timers give back no sooner than about
    // 4 ms when nested, however little was asked.
    const double until = PageClockNow() + ms;
    for (double left = ms; left > 0; left = until - PageClockNow()) {
        emscripten_sleep(static_cast<unsigned>(std::ceil(left)));
        // The loop does not turn while the game waits (the bonus count's steps).
        FeedPageSound();
    }
}

void TSdlDriver::WaitMessage() {
    if (QuitPosted) {
        emscripten_set_main_loop_timing(EM_TIMING_SETIMMEDIATE, 0);
        return;
    }
    // Keys and pads are looked at as often as animation frames come, but on a timer: a turn
    // at each animation frame would keep the browser making frames of a still picture.
    constexpr int LookEveryMs = 16;
    emscripten_set_main_loop_timing(EM_TIMING_SETTIMEOUT, LookEveryMs);
}

void TSdlDriver::YieldIdle(std::optional<std::uint32_t> idleUntil) {
    if (idleUntil && !QuitPosted) {
        const auto ahead = static_cast<std::int32_t>(*idleUntil - Clock());
        if (ahead > 0) {
            // The reading changes to the due one at a whole millisecond of the clock.
            const double now = PageClockNow();
            TurnLoopAt(now - std::fmod(now, 1.0) + ahead);
            return;
        }
    }
    // At once, and without the nested timers' few milliseconds.
    emscripten_set_main_loop_timing(EM_TIMING_SETIMMEDIATE, 0);
}

void TSdlDriver::ShowError(const std::string& message) {
    // A page breaks its own lines.
    PrintError(message);
    // On the page, beside the picture, rather than in an alert that stops it.
    EM_ASM(
        {
            if (Module.onGameError) {
                Module.onGameError(UTF8ToString($0));
            }
        },
        message.c_str());
}

std::uint32_t SystemWindowFlags() {
    return 0;
}

bool GameTogglesFullScreen() {
    return false;
}
