#pragma once
// The SDL driver's display: the game's window, shown in desktop full screen with the
// game's 640 x 480 scaled up with sharp pixels, its 8-bit picture expanded through the
// palette into a texture at every present.

#include "platform/Display.h"
#include "platform/PaletteExpand.h"

#include <cstdint>
#include <memory>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

struct TSdlWindowDeleter {
    void operator()(SDL_Window* window) const;
};
struct TSdlRendererDeleter {
    void operator()(SDL_Renderer* renderer) const;
};
struct TSdlTextureDeleter {
    void operator()(SDL_Texture* texture) const;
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
    // startInWindow: the mode is shown in a window rather than on the whole screen.
    explicit TSdlDisplay(bool startInWindow);
    TSdlDisplay(const TSdlDisplay&) = delete;
    TSdlDisplay& operator=(const TSdlDisplay&) = delete;
    ~TSdlDisplay() override;

    // Makes the window once; later calls return the same window's id.
    std::uint32_t OpenWindow(const TWindowPlacement& placement);
    // Null until the window is made.
    SDL_Window* Window() const { return GameWindow.get(); }

    void SetMode(const TDisplayMode& mode) override;
    void RestoreMode() override;
    TDisplayMode CurrentMode() const override;
    void SetPalette(const TPaletteEntries& entries) override;
    const TPaletteEntries* CurrentPalette() const override;
    void SetVisibleSurface(TSurface* surface) override { Visible = surface; }
    void Present() override;
    void PresentIfChanged() override;

    // The window was uncovered or resized: its picture is shown again.
    void Refresh();
    // Alt+Enter: desktop full screen <-> a resizable window.
    void ToggleFullScreen();

private:
    void DestroyRenderer();
    // A framed window of the mode's size times the largest whole factor that fits the
    // desktop with room to spare.
    void EnterWindow();

    std::unique_ptr<SDL_Window, TSdlWindowDeleter> GameWindow;
    // Declared after the window: the renderer goes first.
    std::unique_ptr<SDL_Renderer, TSdlRendererDeleter> Renderer;
    std::unique_ptr<SDL_Texture, TSdlTextureDeleter> Texture;
    TDisplayMode Mode;
    bool ModeSet = false;
    bool FullScreen = false;
    bool StartInWindow = false;
    TPaletteEntries Palette{};
    bool HasPalette = false;
    TPaletteLut Lut;
    TSurface* Visible = nullptr;
};
