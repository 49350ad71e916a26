#pragma once
// What a driver does to show the game: the window's mode, the palette, and presenting
// the visible surface.

#include "platform/Palette.h"

#include <cstdint>

class TSurface;

struct TDisplayMode {
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    std::int32_t BitsPerPixel = 0;
};

class TDisplay {
public:
    virtual ~TDisplay() = default;

    virtual void SetMode(const TDisplayMode& mode) = 0;
    virtual void RestoreMode() = 0;
    virtual TDisplayMode CurrentMode() const = 0;

    virtual void SetPalette(const TPaletteEntries& entries) = 0;
    // The palette set last, or null before the first.
    virtual const TPaletteEntries* CurrentPalette() const = 0;

    // The surface whose pixels are on the screen; null when there is none.
    virtual void SetVisibleSurface(TSurface* surface) = 0;
    // Shows the visible surface now (after a Flip; may wait for the display's refresh).
    virtual void Present() = 0;
    // Shows the visible surface if something drew on it since it was last shown.
    virtual void PresentIfChanged() = 0;
};
