/*
 * Turns requests for a mode, surfaces and palettes into calls on the display it refers to and new
 * objects that the caller owns.
 */
#include "platform/DirectDraw.h"

void TDirectDraw::SetDisplayMode(std::int32_t width, std::int32_t height,
                                 std::int32_t bitsPerPixel) {
    Display.SetMode(TDisplayMode{width, height, bitsPerPixel});
}

std::unique_ptr<TSurface> TDirectDraw::CreateFlipChain() {
    // Both surfaces take the size of the mode current now, so set the mode before making the
    // chain.
    const TDisplayMode mode = Display.CurrentMode();
    auto front = CreateSurface(mode.Width, mode.Height);
    front->AttachBackBuffer(CreateSurface(mode.Width, mode.Height), &Display);
    return front;
}

std::unique_ptr<TSurface> TDirectDraw::CreateSurface(std::int32_t width, std::int32_t height) {
    auto surface = std::make_unique<TSurface>(width, height);
    surface->PaletteSource = &Display;
    return surface;
}

std::unique_ptr<TDirectDrawPalette> TDirectDraw::CreatePalette(const TPaletteEntries& entries) {
    return std::make_unique<TDirectDrawPalette>(entries);
}
