#pragma once
// The display: exclusive full screen, a flip chain of a visible surface and one back
// buffer, an off-screen surface of the display's size, and the one palette.

#include "platform/DirectDraw.h"
#include "platform/Form.h"
#include "platform/Object.h"
#include "platform/Surface.h"

#include <cstdint>
#include <memory>
#include <string_view>

class TKaScreen : public TObject {
public:
    // Needs the global Application: the display is its driver's.
    TKaScreen(TForm& form, std::int32_t width, std::int32_t height, std::int32_t bitsPerPixel);
    ~TKaScreen() override;

    // Shows the back buffer; BackBuffer then holds the picture shown until now.
    void Flip();
    // The display's colours from a bitmap file's palette. Raises before anything changes
    // when the file is missing or not a bitmap, so the old palette stays.
    void LoadPalette(std::string_view fileName);

    std::unique_ptr<TDirectDraw> DirectDraw;
    std::unique_ptr<TSurface> FrontBuffer;
    // Belongs to FrontBuffer's flip chain.
    TSurface* BackBuffer = nullptr;
    std::unique_ptr<TSurface> OffScreenBuffer;
    // Null until LoadPalette.
    std::unique_ptr<TDirectDrawPalette> Palette;
};
