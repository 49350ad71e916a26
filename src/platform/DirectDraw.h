#pragma once
// The display object: it sets the mode, makes the surfaces and the palette. The game's
// screen owns one; every sprite and counter makes its surfaces through it.

#include "platform/Display.h"
#include "platform/Palette.h"
#include "platform/Surface.h"

#include <cstdint>
#include <memory>

using THandle = std::uintptr_t;

class TDirectDraw {
public:
    explicit TDirectDraw(TDisplay& display) : Display(display) {}

    // The game asks for the whole screen with its window; the driver owns that one
    // window and decides how it shows the mode, so nothing is kept here.
    void SetCooperativeLevel(THandle /*window*/) {}
    void SetDisplayMode(std::int32_t width, std::int32_t height, std::int32_t bitsPerPixel);
    TDisplayMode GetDisplayMode() const { return Display.CurrentMode(); }
    void RestoreDisplayMode() { Display.RestoreMode(); }

    // The visible surface of the mode's size with one back buffer attached.
    std::unique_ptr<TSurface> CreateFlipChain();
    // An off-screen surface; its pixels are zero.
    std::unique_ptr<TSurface> CreateSurface(std::int32_t width, std::int32_t height);
    std::unique_ptr<TDirectDrawPalette> CreatePalette(const TPaletteEntries& entries);

private:
    TDisplay& Display;
};
