/*
 * Shows a surface of palette indices in an SDL window. SetMode makes the window, renderer and
 * streaming texture in that order, then chooses full screen or a window. From then on Present
 * turns the visible surface's indices into colours through Lut, writes them to the texture and has
 * SDL scale it to the output. Palette changes, refreshes and full-screen toggles all end in
 * Present, which does nothing while there is no renderer or texture.
 */
#include "platform/drivers/sdl/SdlDisplay.h"

#include "platform/Errors.h"
#include "platform/Surface.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// Far beyond any screen; keeps a wrong mode from asking for a huge texture.
constexpr std::int32_t MaxModeSide = 8192;
constexpr std::int32_t DefaultWidth = 640;
constexpr std::int32_t DefaultHeight = 480;
// A window keeps this share of the desktop free for its frame and the desktop's panels.
constexpr double WindowShareOfDesktop = 0.9;

[[noreturn]] void RaiseSdlError(const std::string& what) {
    throw EPlatformError(what + ": " + SDL_GetError());
}

// The desktop keeps its own mode; the game's picture is scaled into it.
bool EnterFullScreen(SDL_Window* window) {
    // Cover the screen first: without a window manager nobody acts on the full-screen
    // request, and the window would keep its place and size.
    SDL_Rect bounds{};
    // SDL gives a negative index when it cannot tell the window's display; the first display then
    // stands in.
    if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(window), 0), &bounds) == 0) {
        SDL_SetWindowPosition(window, bounds.x, bounds.y);
        SDL_SetWindowSize(window, bounds.w, bounds.h);
    }
    return SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0;
}

} // namespace

void TSdlWindowDeleter::operator()(SDL_Window* window) const {
    SDL_DestroyWindow(window);
}
void TSdlRendererDeleter::operator()(SDL_Renderer* renderer) const {
    SDL_DestroyRenderer(renderer);
}
void TSdlTextureDeleter::operator()(SDL_Texture* texture) const {
    SDL_DestroyTexture(texture);
}

// Lut is filled from empty entries so that a Present before the first SetPalette has a complete
// table to read.
TSdlDisplay::TSdlDisplay(bool startInWindow)
    : StartInWindow(startInWindow), Lut(BuildPaletteLut(TPaletteEntries{})) {
    // Switching to another program leaves the game running and in view.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
}

// The renderer draws into the window, so it goes first.
TSdlDisplay::~TSdlDisplay() {
    DestroyRenderer();
    GameWindow.reset();
}

// Opens the window once and returns its SDL id. While a window exists the placement is ignored, so
// a later SetMode keeps the same window and sizes it through EnterFullScreen or EnterWindow.
std::uint32_t TSdlDisplay::OpenWindow(const TWindowPlacement& placement) {
    if (!GameWindow) {
        const int w = placement.Width > 0 ? placement.Width : DefaultWidth;
        const int h = placement.Height > 0 ? placement.Height : DefaultHeight;
        const Uint32 flags = SDL_WINDOW_SHOWN | (placement.Borderless ? SDL_WINDOW_BORDERLESS : 0);
        GameWindow.reset(SDL_CreateWindow("Brenol", placement.Left, placement.Top, w, h, flags));
        if (!GameWindow) {
            RaiseSdlError("Cannot open the game's window");
        }
    }
    return SDL_GetWindowID(GameWindow.get());
}

// The texture goes before its renderer: destroying a renderer frees its textures, and the
// texture's own deleter would then free it a second time.
void TSdlDisplay::DestroyRenderer() {
    Texture.reset();
    Renderer.reset();
}

void TSdlDisplay::SetMode(const TDisplayMode& mode) {
    // Checked before anything is touched, so a refused mode leaves the current window and renderer
    // as they were.
    if (mode.Width <= 0 || mode.Height <= 0 || mode.Width > MaxModeSide ||
        mode.Height > MaxModeSide) {
        throw EPlatformError("Display mode " + std::to_string(mode.Width) + " x " +
                             std::to_string(mode.Height) + " is not available");
    }
    OpenWindow(TWindowPlacement{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, mode.Width,
                                mode.Height, true});
    DestroyRenderer();
    SDL_Window* window = GameWindow.get();
    // SDL reads this hint when a texture is created, so it must be set before SDL_CreateTexture;
    // "0" picks the nearest pixel instead of blending neighbours.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    // The renderer first: making it may remake the window, which would forget a new place.
    Renderer.reset(
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
    // Without an accelerated renderer, SDL's software one draws the same picture.
    if (!Renderer) {
        Renderer.reset(SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE));
    }
    if (!Renderer) {
        RaiseSdlError("Cannot draw in the game's window");
    }
    // EnterWindow works out the window's size from Mode, so Mode must be stored first.
    Mode = mode;
    if (!StartInWindow && EnterFullScreen(window)) {
        FullScreen = true;
    } else {
        EnterWindow();
    }
    // The largest picture that fits, with black bars where the aspect differs.
    SDL_RenderSetLogicalSize(Renderer.get(), mode.Width, mode.Height);
    // ARGB8888 has the layout of the Lut entries, so Present can store them unconverted.
    Texture.reset(SDL_CreateTexture(Renderer.get(), SDL_PIXELFORMAT_ARGB8888,
                                    SDL_TEXTUREACCESS_STREAMING, mode.Width, mode.Height));
    if (!Texture) {
        DestroyRenderer();
        RaiseSdlError("Cannot make the game's picture");
    }
    SDL_SetTextureBlendMode(Texture.get(), SDL_BLENDMODE_NONE);
    ModeSet = true;
    Present();
}

// Gives up the renderer and full screen but keeps the window, which the next SetMode uses again.
void TSdlDisplay::RestoreMode() {
    DestroyRenderer();
    if (GameWindow && FullScreen) {
        SDL_SetWindowFullscreen(GameWindow.get(), 0);
    }
    FullScreen = false;
    ModeSet = false;
}

// The game's mode while one is set, otherwise that of the desktop the window is on, or of the
// first display when there is no window.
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
    // The surface holds indices only, so a new table and another Present recolour the whole
    // picture without touching its pixels.
    Lut = BuildPaletteLut(entries);
    // New colours show at once, as they did on the palette hardware.
    if (Visible != nullptr) {
        Present();
    }
}

const TPaletteEntries* TSdlDisplay::CurrentPalette() const {
    return HasPalette ? &Palette : nullptr;
}

void TSdlDisplay::Present() {
    if (!Renderer || !Texture) {
        return;
    }
    if (Visible != nullptr) {
        void* pixels = nullptr;
        int pitch = 0;
        // A locked streaming texture need not hold its former pixels, so the whole of it has to be
        // written.
        if (SDL_LockTexture(Texture.get(), nullptr, &pixels, &pitch) == 0) {
            const std::int32_t w = std::min(Visible->Width(), Mode.Width);
            const std::int32_t h = std::min(Visible->Height(), Mode.Height);
            // A surface smaller than the mode leaves a strip at the right or bottom that
            // ExpandIndexed does not reach; it is made black here.
            if (w < Mode.Width || h < Mode.Height) {
                std::memset(pixels, 0, static_cast<std::size_t>(pitch) * Mode.Height);
            }
            // SDL's pitch is in bytes and ExpandIndexed wants 32-bit pixels: a pitch of 2560 bytes
            // is 640 pixels.
            ExpandIndexed(Visible->Pixels(), Visible->Pitch(), static_cast<std::uint32_t*>(pixels),
                          pitch / 4, w, h, Lut.data());
            SDL_UnlockTexture(Texture.get());
        }
        Visible->Changed = false;
    }
    SDL_Renderer* renderer = Renderer.get();
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, SDL_ALPHA_OPAQUE);
    SDL_RenderClear(renderer);
    // With no visible surface the output is just the black of the clear.
    if (Visible != nullptr) {
        SDL_RenderCopy(renderer, Texture.get(), nullptr, nullptr);
    }
    SDL_RenderPresent(renderer);
}

void TSdlDisplay::PresentIfChanged() {
    if (Visible != nullptr && Visible->Changed) {
        Present();
    }
}

// Draws even when the picture is unchanged, unlike PresentIfChanged.
void TSdlDisplay::Refresh() {
    if (Renderer) {
        Present();
    }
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
    Refresh();
}

void TSdlDisplay::EnterWindow() {
    SDL_Window* window = GameWindow.get();
    // Full screen is left first, because SDL does not change the border of a full-screen window.
    if (FullScreen) {
        SDL_SetWindowFullscreen(window, 0);
    }
    FullScreen = false;
    // Preset to the mode's size, so that if SDL cannot tell the usable area the factor below still
    // comes out as 1.
    SDL_Rect desktop{0, 0, Mode.Width, Mode.Height};
    SDL_GetDisplayUsableBounds(std::max(SDL_GetWindowDisplayIndex(window), 0), &desktop);
    // The largest whole factor that fits the share: for 640 x 480 on a usable 2560 x 1400, 2304 /
    // 640 is 3.6 and 1260 / 480 is 2.625, so the factor is 2 and the window 1280 x 960. A desktop
    // too small for the mode still gets factor 1.
    const int factor =
        std::max(1, static_cast<int>(std::min(desktop.w * WindowShareOfDesktop / Mode.Width,
                                              desktop.h * WindowShareOfDesktop / Mode.Height)));
    SDL_SetWindowBordered(window, SDL_TRUE);
    SDL_SetWindowResizable(window, SDL_TRUE);
    SDL_SetWindowSize(window, Mode.Width * factor, Mode.Height * factor);
    SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}
