#include "drivers/sdl/SdlDriver.h"

#include "codec/SdlMemory.h"
#include "drivers/sdl/SdlDisplayScale.h"
#include "drivers/sdl/SdlGl.h"
#include "drivers/sdl/SdlGlProbe.h"
#include "drivers/sdl/SdlKeys.h"
#include "drivers/sdl/SdlPads.h"
#include "drivers/sdl/SdlPendingEvent.h"
#include "drivers/sdl/SdlSound.h"
#include "drivers/sdl/SdlSystem.h"
#include "platform/Errors.h"
#include "platform/Form.h"
#include "platform/LocalTime.h"
#include "platform/VirtualKeys.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <string_view>

namespace {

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
    TellSdlDisplayScale();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        const bool memory = SdlRanOutOfMemory();
        const std::string error = SDL_GetError();
        SDL_Quit();
        // A display that is there may still be more than the memory left can start.
        if (memory) {
            throw EOutOfMemory("start SDL's video");
        }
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
      Pending(std::make_unique<TPendingEvent>()), System(StartSystem()) {}

TSdlDriver::~TSdlDriver() = default;

std::unique_ptr<TSoundDevice> TSdlDriver::OpenSoundDevice() {
    return OpenSdlSoundDevice(Volume);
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
            if (event.key.repeat == 0 && GameTogglesFullScreen()) {
                ToggleAsked = !ToggleAsked;
            }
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

void TSdlDriver::ToggleIfAsked() {
    if (ToggleAsked) {
        ToggleAsked = false;
        SdlDisplay.ToggleFullScreen();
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

void TSdlDriver::AskToClose() {
    // SDL's queue takes events from any thread, and wakes a wait for one.
    SDL_Event event{};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
}

void TSdlDriver::PrintError(const std::string& text) {
    std::size_t at = 0;
    while (at <= text.size()) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        std::fprintf(stderr, "brenol: %.*s\n", static_cast<int>(end - at), text.data() + at);
        at = end + 1;
    }
    std::fflush(stderr);
}
