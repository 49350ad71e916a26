#include "platform/drivers/sdl/SdlDriver.h"

#include "platform/Errors.h"
#include "platform/Form.h"
#include "platform/LocalTime.h"
#include "platform/MessageText.h"
#include "platform/VirtualKeys.h"
#include "platform/drivers/sdl/SdlGl.h"
#include "platform/drivers/sdl/SdlGlProbe.h"
#include "platform/drivers/sdl/SdlKeys.h"
#include "platform/drivers/sdl/SdlPads.h"
#include "platform/drivers/sdl/SdlSound.h"

#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <string_view>

struct TSdlDriver::TPendingEvent {
    SDL_Event Event{};
    bool Held = false;
};

namespace {

// The longest Sleep goes without pumping the window's events.
constexpr Uint32 MaxSleepSlice = 10;

constexpr const char* NoDisplay = "no display: neither DISPLAY nor WAYLAND_DISPLAY names one "
                                  "(SDL_VIDEODRIVER picks a video driver by name)";

// Whether SDL would show the window through an X or Wayland server, which only an
// environment variable names. Windows' desktop and a web page's canvas are always there.
bool ReachesDisplayServer() {
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const std::string_view name = SDL_GetVideoDriver(i);
        if (name == "x11" || name == "wayland") {
            return true;
        }
    }
    return false;
}

#ifndef __EMSCRIPTEN__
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
#endif

// The key state has one Shift and one Alt: they stay down while either side is down.
bool OtherSideDown(SDL_Scancode scancode) {
    const Uint8* state = SDL_GetKeyboardState(nullptr);
    switch (scancode) {
    case SDL_SCANCODE_LSHIFT:
        return state[SDL_SCANCODE_RSHIFT] != 0;
    case SDL_SCANCODE_RSHIFT:
        return state[SDL_SCANCODE_LSHIFT] != 0;
    case SDL_SCANCODE_LALT:
        return state[SDL_SCANCODE_RALT] != 0;
    case SDL_SCANCODE_RALT:
        return state[SDL_SCANCODE_LALT] != 0;
    default:
        return false;
    }
}

// The one place the player's choice becomes a present path: auto takes the GPU unless GL
// draws only in software or there is none.
TSdlPresenterMaker ChoosePresenter(TRendererChoice choice, TSdlGlProbe& probe) {
    if (choice == TRendererChoice::Auto) {
        const std::string& renderer = probe.Renderer();
        choice = renderer.empty() || IsSoftwareRasterizer(renderer) ? TRendererChoice::Software
                                                                    : TRendererChoice::Gpu;
    }
    return choice == TRendererChoice::Gpu ? MakeTexturePresenter : MakeSurfacePresenter;
}

} // namespace

TSdlDriver::TSdlSession::TSdlSession() {
    // With no display SDL falls back to drivers that show nothing: the game would play
    // unseen until killed. One that was asked for by name is the caller's business.
    const auto set = [](const char* name) {
        const char* value = SDL_getenv(name);
        return value != nullptr && *value != '\0';
    };
    const bool asked = set("SDL_VIDEODRIVER");
    if (!asked && ReachesDisplayServer() && !set("DISPLAY") && !set("WAYLAND_DISPLAY")) {
        throw EPlatformError(NoDisplay);
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        const std::string error = SDL_GetError();
        SDL_Quit();
        throw EPlatformError("no display: " + error);
    }
    // Game controllers are welcome but not needed: without them the game plays on the keys.
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    // A display named but out of reach also ends in those drivers.
    const char* chosen = SDL_GetCurrentVideoDriver();
    const std::string driver = chosen != nullptr ? chosen : "";
    if (!asked && (driver == "offscreen" || driver == "dummy")) {
        SDL_Quit();
        throw EPlatformError("no display: the one that DISPLAY or WAYLAND_DISPLAY names "
                             "cannot be reached");
    }
}

TSdlDriver::TSdlSession::~TSdlSession() {
    SDL_Quit();
}

TSdlDriver::TSdlDriver(const TSdlSettings& settings)
    : TSdlDriver(settings, TSdlGlProbe(settings.Renderer == TRendererChoice::Auto)) {}

TSdlDriver::TSdlDriver(const TSdlSettings& settings, TSdlGlProbe&& probe)
    : SdlDisplay(settings.Display, ChoosePresenter(settings.Renderer, probe)),
      Pads(std::make_unique<TSdlPads>()), Volume(settings.Volume), PadKeys(settings.PadKeys),
      Pending(std::make_unique<TPendingEvent>()) {
    FindTickPhase();
}

TSdlDriver::~TSdlDriver() = default;

void TSdlDriver::FindTickPhase() {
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

std::unique_ptr<TSoundDevice> TSdlDriver::OpenSoundDevice() {
    return OpenSdlSoundDevice(Volume);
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

std::uint32_t TSdlDriver::TimeOfDay() {
    using namespace std::chrono;
    const system_clock::time_point now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    const std::tm local = LocalTime(seconds);
    const auto sinceEpoch = duration_cast<milliseconds>(now.time_since_epoch()).count();
    const auto millis = static_cast<std::uint32_t>(((sinceEpoch % 1000) + 1000) % 1000);
    const auto secondOfDay =
        static_cast<std::uint32_t>((local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec);
    return secondOfDay * 1000 + millis;
}

std::uintptr_t TSdlDriver::ShowForm(TForm& form) {
    const TWindowPlacement placement{form.Left, form.Top, form.ClientWidth, form.ClientHeight,
                                     form.BorderStyle == TBorderStyle::bsNone};
    return SdlDisplay.OpenWindow(placement);
}

void TSdlDriver::SetCursorVisible(bool visible) {
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

bool TSdlDriver::NextEvent(TPendingEvent& into) {
    if (Pending->Held) {
        into.Event = Pending->Event;
        Pending->Held = false;
        return true;
    }
    return SDL_PollEvent(&into.Event) != 0;
}

bool TSdlDriver::Translate(const TPendingEvent& pending, TMessage& message) {
    const SDL_Event& event = pending.Event;
    switch (event.type) {
    case SDL_QUIT:
        message = TMessage{TMessage::TKind::Close, 0};
        return true;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            message = TMessage{TMessage::TKind::Close, 0};
            return true;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // Keys released while another window has the focus never reach us, and neither
            // do a controller's.
            Keys.ReleaseAll();
            KeyboardHolds.fill(false);
            Pads->ReleaseAll();
            return false;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            SdlDisplay.MarkForFullRedraw();
            return false;
        default:
            return false;
        }
    case SDL_KEYDOWN: {
        const SDL_Scancode scancode = event.key.keysym.scancode;
        const bool enter = scancode == SDL_SCANCODE_RETURN || scancode == SDL_SCANCODE_KP_ENTER;
        if (enter && (event.key.keysym.mod & KMOD_ALT) != 0) {
#ifndef __EMSCRIPTEN__
            // On a page the page itself takes Alt+Enter, to fill the screen with all of it.
            if (event.key.repeat == 0) {
                SdlDisplay.ToggleFullScreen();
            }
#endif
            return false;
        }
        const TKeyCodes codes = KeyCodesOfScancode(scancode);
        if (codes.State == 0) {
            return false;
        }
        // Repeats too: a held key repeats as it did for the game's old platform.
        KeyboardHolds[codes.State & 0xFF] = true;
        Keys.Press(codes.State);
        message = TMessage{TMessage::TKind::KeyDown, codes.Message};
        return true;
    }
    case SDL_KEYUP: {
        const SDL_Scancode scancode = event.key.keysym.scancode;
        const TKeyCodes codes = KeyCodesOfScancode(scancode);
        if (codes.State == 0) {
            return false;
        }
        const bool shared = codes.State == VK_SHIFT || codes.State == VK_MENU;
        if (!shared || !OtherSideDown(scancode)) {
            KeyboardHolds[codes.State & 0xFF] = false;
            // A controller may hold the same key.
            if (!Pads->Holds(codes.State)) {
                Keys.Release(codes.State);
            }
        }
        message = TMessage{TMessage::TKind::KeyUp, codes.Message};
        return true;
    }
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERAXISMOTION:
        // The same key state and messages as the keyboard's; the keyboard may hold a key
        // that a controller lets go of.
        if (!PadKeys) {
            return false;
        }
        for (const TPadKey& change : Pads->Translate(event)) {
            if (change.Down) {
                Keys.Press(change.Key);
                Queued.push_back(TMessage{TMessage::TKind::KeyDown, change.Key});
            } else {
                if (change.Released && !KeyboardHolds[change.Key & 0xFF]) {
                    Keys.Release(change.Key);
                }
                Queued.push_back(TMessage{TMessage::TKind::KeyUp, change.Key});
            }
        }
        return false;
    default:
        return false;
    }
}

bool TSdlDriver::PeekMessage(TMessage& message) {
    TPendingEvent event;
    while (true) {
        if (QuitPosted) {
            QuitPosted = false;
            message = TMessage{TMessage::TKind::Quit, 0};
            return true;
        }
        // An event that stands for more than one message left the others here.
        if (!Queued.empty()) {
            message = Queued.front();
            Queued.pop_front();
            return true;
        }
        if (!NextEvent(event)) {
            return false;
        }
        if (Translate(event, message)) {
            return true;
        }
    }
}

void TSdlDriver::WaitMessage() {
#ifdef __EMSCRIPTEN__
    // The browser's next animation frame is the wait.
#else
    if (QuitPosted || Pending->Held) {
        return;
    }
    if (SDL_WaitEvent(&Pending->Event) != 0) {
        Pending->Held = true;
    }
#endif
}

void TSdlDriver::YieldIdle(std::optional<std::uint32_t> idleUntil) {
#ifdef __EMSCRIPTEN__
    // So is it here.
    (void)idleUntil;
#else
    const Uint32 tick = SDL_GetTicks();
    if (idleUntil && !QuitPosted && !Pending->Held) {
        // Asleep in one wait until the millisecond before the handler's work, unless a
        // message comes; the last millisecond is met tick by tick below, as any other.
        const auto ahead = static_cast<std::int32_t>(*idleUntil - tick);
        if (ahead > 1) {
            if (SDL_WaitEventTimeout(&Pending->Event, ahead - 1) != 0) {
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
#endif
}

void TSdlDriver::ShowError(const std::string& message) {
    // The box and the terminal say the same, line for line; a page breaks its own lines.
#ifdef __EMSCRIPTEN__
    const std::string& text = message;
#else
    const std::string text = WrapText(message);
#endif
    std::size_t at = 0;
    while (at <= text.size()) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        std::fprintf(stderr, "brenol: %.*s\n", static_cast<int>(end - at), text.data() + at);
        at = end + 1;
    }
    std::fflush(stderr);
#ifdef __EMSCRIPTEN__
    // On the page, beside the picture, rather than in an alert that stops it.
    EM_ASM(
        {
            if (Module.onGameError) {
                Module.onGameError(UTF8ToString($0));
            }
        },
        text.c_str());
#else
    if (SDL_Window* window = SdlDisplay.Window()) {
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Brenol", text.c_str(), window);
    }
#endif
}
