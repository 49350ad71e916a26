#pragma once
// The SDL driver's display: the game's window, in desktop full screen or a window, with the
// game's 640 x 480 8-bit picture shown by one of the two presenters (SdlPresenter.h).

#include "drivers/sdl/SdlPresenter.h"
#include "platform/Display.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

struct SDL_Window;

struct TSdlWindowDeleter {
    void operator()(SDL_Window* window) const;
};

// How the player wants the picture shown.
struct TSdlDisplaySettings {
    // A window rather than the whole screen at the start.
    bool StartInWindow = false;
    // Whole-factor scaling on the GPU path too.
    bool WholeFactors = false;
    // The window keeps the mode's size: a page scales its canvas itself, and a larger
    // canvas would only cost every frame more pixels.
    bool ModeSizedWindow = false;
};

// Where the form wants its window before the game sets its mode.
struct TWindowPlacement {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    bool Borderless = false;
};

class TSdlDisplay : public TDisplay {
public:
    // presenter is the path the driver chose; where it cannot be made, the software path.
    TSdlDisplay(const TSdlDisplaySettings& settings, TSdlPresenterMaker presenter);
    TSdlDisplay(const TSdlDisplay&) = delete;
    TSdlDisplay& operator=(const TSdlDisplay&) = delete;
    ~TSdlDisplay() override;

    // Makes the window once; later calls return the same window's id.
    std::uint32_t OpenWindow(const TWindowPlacement& placement);
    // Null until the window is made.
    SDL_Window* Window() const { return GameWindow.get(); }
    // The window an error box is centred over: before the mode is set it still stands where
    // the form was designed, which may be off a small screen, so it is centred first.
    SDL_Window* WindowForMessage();
    // No picture could ever be shown: the mode was asked for and could not be set.
    bool CouldNotDraw() const { return ModeFailed; }

    void SetMode(const TDisplayMode& mode) override;
    void RestoreMode() override;
    TDisplayMode CurrentMode() const override;
    void SetPalette(const TPaletteEntries& entries) override;
    const TPaletteEntries* CurrentPalette() const override;
    void SetVisibleSurface(TSurface* surface) override;
    void Present() override;
    void PresentIfChanged() override;

    // The window was uncovered or resized: the whole picture is drawn again, at the next
    // present, even if nothing changed.
    void MarkForFullRedraw();
    // Alt+Enter: desktop full screen <-> a resizable window.
    void ToggleFullScreen();
    // "gpu (...)" or "software"; empty before the mode is set.
    std::string PresenterName() const;

private:
    // A framed window of the mode's size times the largest whole factor that fits the
    // desktop with room to spare.
    void EnterWindow();

    std::unique_ptr<SDL_Window, TSdlWindowDeleter> GameWindow;
    // Declared after the window: the presenter goes first.
    std::unique_ptr<TSdlPresenter> Presenter;
    const TSdlDisplaySettings Settings;
    const TSdlPresenterMaker MakePresenter;
    TDisplayMode Mode;
    bool ModeSet = false;
    bool ModeFailed = false;
    bool FullScreen = false;
    TPaletteEntries Palette{};
    bool HasPalette = false;
    TSurface* Visible = nullptr;
    // The visible surface's write count when it was last presented; none before.
    std::optional<std::uint64_t> ShownWrites;
    // The window may not show the picture (a new palette, an exposed, resized or switched
    // window): the idle present shows it even if nothing was drawn.
    bool WindowStale = true;
    // Something has been on the screen: a new palette shows at once from then on.
    bool Shown = false;
};
