/*
 * Takes over the display in the constructor in the order DirectDraw needs: cooperative level, then
 * display mode, then the surfaces made for that mode. The destructor frees these before it gives
 * the mode back. In between, LoadPalette and Flip both work on the front buffer, which stands for
 * the whole flip chain.
 */
#include "engine/KaScreen2.h"

#include "platform/Application.h"
#include "platform/Bitmap.h"

#include <stdexcept>

namespace {

TDisplay& ApplicationDisplay() {
    if (Application == nullptr) {
        throw std::logic_error("TKaScreen made before the application");
    }
    return Application->Driver().Display();
}

} // namespace

TKaScreen::TKaScreen(TForm& form, std::int32_t width, std::int32_t height,
                     std::int32_t bitsPerPixel)
    : DirectDraw(std::make_unique<TDirectDraw>(ApplicationDisplay())) {
    DirectDraw->SetCooperativeLevel(form.Handle());
    DirectDraw->SetDisplayMode(width, height, bitsPerPixel);
    FrontBuffer = DirectDraw->CreateFlipChain();
    BackBuffer = FrontBuffer->GetAttachedSurface();
    OffScreenBuffer = DirectDraw->CreateSurface(width, height);
}

TKaScreen::~TKaScreen() {
    // The palette before the chain it is set on, the display's mode last.
    Palette.reset();
    FrontBuffer.reset();
    // The chain freed above owned this surface, so the pointer is cleared and not deleted.
    BackBuffer = nullptr;
    OffScreenBuffer.reset();
    if (DirectDraw) {
        DirectDraw->RestoreDisplayMode();
        DirectDraw.reset();
    }
}

void TKaScreen::Flip() {
    FrontBuffer->Flip();
}

void TKaScreen::LoadPalette(std::string_view fileName) {
    TBitmap bitmap;
    bitmap.LoadFromFile(fileName);
    const TPaletteEntries entries = bitmap.Palette();
    Palette.reset();
    Palette = DirectDraw->CreatePalette(entries);
    FrontBuffer->SetPalette(*Palette);
}
