#include "drivers/sdl/SdlDisplay.h"

#include "codec/SdlMemory.h"
#include "drivers/sdl/SdlSystem.h"
#include "drivers/sdl/SdlWindowManager.h"
#include "platform/Errors.h"
#include "platform/Surface.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

// Far beyond any screen; keeps a wrong mode from asking for a huge texture.
constexpr std::int32_t MaxModeSide = 8192;
constexpr std::int32_t DefaultWidth = 640;
constexpr std::int32_t DefaultHeight = 480;

// A window keeps this share of the desktop free for its frame and the desktop's panels.
constexpr double WindowShareOfDesktop = 0.9;

// "Cannot " action, in SDL's words, unless it was memory that ran out.
[[noreturn]] void RaiseSdlError(const std::string& action) {
    if (SdlRanOutOfMemory()) {
        throw EOutOfMemory(action);
    }
    throw EPlatformError("Cannot " + action + ": " + SDL_GetError());
}

// The desktop keeps its own mode; the game's picture is scaled into it.
bool EnterFullScreen(SDL_Window* window) {
    if (WindowManagerTakesFullScreen(window)) {
        return SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0;
    }
    // Nobody would act on SDL's request, which it waits for: a borderless window that
    // covers the screen is full screen there.
    SDL_Rect bounds{};
    if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(window), 0), &bounds) != 0) {
        return false;
    }
    SDL_SetWindowBordered(window, SDL_FALSE);
    SDL_SetWindowPosition(window, bounds.x, bounds.y);
    SDL_SetWindowSize(window, bounds.w, bounds.h);
    return true;
}

} // namespace

void TSdlWindowDeleter::operator()(SDL_Window* window) const {
    SDL_DestroyWindow(window);
}

TSdlDisplay::TSdlDisplay(const TSdlDisplaySettings& settings, TSdlPresenterMaker presenter)
    : Settings(settings), MakePresenter(presenter) {
    // Switching to another program leaves the game running and in view.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // The window's own pixels are the X server's shared image, not a texture SDL would
    // draw through GL: that is the point of the software path.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

TSdlDisplay::~TSdlDisplay() {
    Presenter.reset();
    GameWindow.reset();
}

std::uint32_t TSdlDisplay::OpenWindow(const TWindowPlacement& placement) {
    if (!GameWindow) {
        const int w = placement.Width > 0 ? placement.Width : DefaultWidth;
        const int h = placement.Height > 0 ? placement.Height : DefaultHeight;
        const Uint32 flags = SDL_WINDOW_SHOWN | SystemWindowFlags() |
                             (placement.Borderless ? SDL_WINDOW_BORDERLESS : 0);
        GameWindow.reset(SDL_CreateWindow("Brenol", placement.Left, placement.Top, w, h, flags));
        if (!GameWindow) {
            RaiseSdlError("open the game's window");
        }
    }
    return SDL_GetWindowID(GameWindow.get());
}

SDL_Window* TSdlDisplay::WindowForMessage() {
    if (GameWindow && !ModeSet) {
        SDL_SetWindowPosition(GameWindow.get(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    return GameWindow.get();
}

void TSdlDisplay::SetMode(const TDisplayMode& mode) {
    // Until the mode stands.
    ModeFailed = true;
    if (mode.Width <= 0 || mode.Height <= 0 || mode.Width > MaxModeSide ||
        mode.Height > MaxModeSide) {
        throw EPlatformError("Display mode " + std::to_string(mode.Width) + " x " +
                             std::to_string(mode.Height) + " is not available");
    }
    OpenWindow(TWindowPlacement{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, mode.Width,
                                mode.Height, true});
    Presenter.reset();
    SDL_Window* window = GameWindow.get();
    // The presenter first: making a renderer may remake the window, which would forget a
    // new place.
    Presenter = MakePresenter(window, mode, Settings.WholeFactors);
    if (!Presenter) {
        // The other path, where the chosen one cannot be had: a screen without GL, or one
        // whose pixels SDL cannot hand out (30 bits).
        const std::string why = SDL_GetError();
        const bool gpu = MakePresenter == MakeTexturePresenter;
        Presenter = (gpu ? MakeSurfacePresenter : MakeTexturePresenter)(window, mode,
                                                                        Settings.WholeFactors);
        if (!Presenter) {
            // The chosen path's reason is the one that counts.
            SDL_SetError("%s", why.c_str());
            RaiseSdlError("draw in the game's window");
        }
        std::fprintf(stderr, "brenol: %s (%s); the picture is shown %s\n",
                     gpu ? "no GL renderer" : "the window's own pixels cannot be drawn in",
                     why.c_str(), gpu ? "in software" : "through GL");
    }
    if (HasPalette) {
        Presenter->SetPalette(Palette);
    }
    Mode = mode;
    if (!Settings.StartInWindow && EnterFullScreen(window)) {
        FullScreen = true;
    } else {
        EnterWindow();
    }
    ModeSet = true;
    ModeFailed = false;
    WindowStale = true;
    // A black screen until the first picture; it also lets a GL drawable that the window
    // outgrew take its new size at this swap rather than at the first picture's.
    Presenter->Clear();
}

void TSdlDisplay::RestoreMode() {
    Presenter.reset();
    if (GameWindow && FullScreen) {
        SDL_SetWindowFullscreen(GameWindow.get(), 0);
    }
    FullScreen = false;
    ModeSet = false;
}

TDisplayMode TSdlDisplay::CurrentMode() const {
    if (ModeSet) {
        return Mode;
    }
    const int index = GameWindow ? std::max(SDL_GetWindowDisplayIndex(GameWindow.get()), 0) : 0;
    SDL_DisplayMode desktop{};
    if (SDL_GetDesktopDisplayMode(index, &desktop) != 0) {
        return TDisplayMode{};
    }
    return TDisplayMode{desktop.w, desktop.h,
                        static_cast<std::int32_t>(SDL_BITSPERPIXEL(desktop.format))};
}

void TSdlDisplay::SetPalette(const TPaletteEntries& entries) {
    Palette = entries;
    HasPalette = true;
    if (Presenter) {
        Presenter->SetPalette(entries);
    }
    WindowStale = true;
    // New colours show at once, as they did on the palette hardware; before anything has
    // been shown there is nothing to show them on.
    if (Shown) {
        Present();
    }
}

const TPaletteEntries* TSdlDisplay::CurrentPalette() const {
    return HasPalette ? &Palette : nullptr;
}

void TSdlDisplay::SetVisibleSurface(TSurface* surface) {
    Visible = surface;
    ShownWrites.reset();
}

void TSdlDisplay::Present() {
    if (!Presenter || Visible == nullptr) {
        return;
    }
    // Nobody sees a hidden or minimised window: the game runs on, and the first present
    // once it is back shows the whole picture.
    if ((SDL_GetWindowFlags(GameWindow.get()) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) != 0) {
        MarkForFullRedraw();
        return;
    }
    Presenter->Present(*Visible);
    ShownWrites = Visible->WriteCount();
    WindowStale = false;
    Shown = true;
}

void TSdlDisplay::PresentIfChanged() {
    if (Visible != nullptr && (Visible->WriteCount() != ShownWrites || (WindowStale && Shown))) {
        Present();
    }
}

void TSdlDisplay::MarkForFullRedraw() {
    if (Presenter) {
        Presenter->MarkForFullRedraw();
    }
    WindowStale = true;
}

std::string TSdlDisplay::PresenterName() const {
    return Presenter ? Presenter->Name() : std::string();
}

void TSdlDisplay::ToggleFullScreen() {
    if (!GameWindow || !ModeSet) {
        return;
    }
    if (FullScreen) {
        EnterWindow();
    } else if (EnterFullScreen(GameWindow.get())) {
        FullScreen = true;
    }
    if (Visible == nullptr) {
        Presenter->Clear();
        return;
    }
    // The window's pixels or GL drawable are remade once, by this present of the whole
    // picture at the new size: a black present first would remake and send them twice.
    MarkForFullRedraw();
    Present();
}

void TSdlDisplay::EnterWindow() {
    SDL_Window* window = GameWindow.get();
    // A window manager puts the window back where it stood before full screen; one that
    // gets a frame only now may stand elsewhere.
    const Uint32 flags = SDL_GetWindowFlags(window);
    const bool restoredByManager =
        FullScreen && (flags & SDL_WINDOW_FULLSCREEN) != 0 && (flags & SDL_WINDOW_BORDERLESS) == 0;
    if (FullScreen) {
        SDL_SetWindowFullscreen(window, 0);
    }
    FullScreen = false;
    SDL_Rect desktop{0, 0, Mode.Width, Mode.Height};
    SDL_GetDisplayUsableBounds(std::max(SDL_GetWindowDisplayIndex(window), 0), &desktop);
    const int factor =
        Settings.ModeSizedWindow
            ? 1
            : std::max(1,
                       static_cast<int>(std::min(desktop.w * WindowShareOfDesktop / Mode.Width,
                                                 desktop.h * WindowShareOfDesktop / Mode.Height)));
    SDL_SetWindowBordered(window, SDL_TRUE);
    SDL_SetWindowResizable(window, Settings.ModeSizedWindow ? SDL_FALSE : SDL_TRUE);
    const int width = Mode.Width * factor;
    const int height = Mode.Height * factor;
    int shownWidth = 0;
    int shownHeight = 0;
    SDL_GetWindowSize(window, &shownWidth, &shownHeight);
    // Back at its old size it is also at its old place, and SDL would wait 100 ms for a
    // move that changes nothing.
    if (!restoredByManager || shownWidth != width || shownHeight != height) {
        SDL_SetWindowSize(window, width, height);
        SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
}
