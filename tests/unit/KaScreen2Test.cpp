/*
 * Checks a full-screen display object against the headless display: the mode it sets, its front,
 * back and off-screen surfaces, flipping, palette loading and what its destruction undoes. Each
 * test creates the screen as a local, so construction switches the mode and the end of the scope
 * gives it back. The fixture first sets a desktop mode unlike the one the tests ask for, so both
 * changes can be seen.
 */
#include "engine/KaScreen2.h"
#include "platform/Errors.h"
#include "platform/Form.h"

#include "EngineFixture.h"
#include "ThrowsNaming.h"

#include <gtest/gtest.h>

namespace engine_test {

const std::vector<TPaletteEntry> Warm = {{0, 0, 0, 0}, {250, 40, 10, 0}, {200, 120, 0, 0}};
const std::vector<TPaletteEntry> Cold = {{5, 5, 5, 0}, {10, 40, 250, 0}, {0, 200, 180, 0}};

// The fixture has the same name as the class under test and hides it inside this namespace, which
// is why the tests write ::TKaScreen.
class TKaScreen : public TEngineFixture {
protected:
    void SetUp() override {
        TEngineFixture::SetUp();
        Display().DesktopMode = TDisplayMode{1024, 768, 32};
        Display().RestoreMode();
    }

    THeadlessDisplay& Display() { return Driver.HeadlessScreen(); }

    std::string WritePaletteFile(const std::string& name,
                                 const std::vector<TPaletteEntry>& palette) {
        return WriteFile(name, MakeBmp({8, 2, 1, false, false, palette, {1, 2}}));
    }

    static void ExpectColours(const TPaletteEntries& actual,
                              const std::vector<TPaletteEntry>& expected) {
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(actual[i].Red, expected[i].Red) << "entry " << i;
            EXPECT_EQ(actual[i].Green, expected[i].Green) << "entry " << i;
            EXPECT_EQ(actual[i].Blue, expected[i].Blue) << "entry " << i;
        }
    }

    // Built after the base class, so App already exists when the form takes it.
    TForm Form{App};
};

TEST_F(TKaScreen, CreateSetsTheModeAndBuildsTheSurfaces) {
    ::TKaScreen screen(Form, 40, 30, 8);
    const TDisplayMode mode = Display().CurrentMode();
    EXPECT_EQ(mode.Width, 40);
    EXPECT_EQ(mode.Height, 30);
    EXPECT_EQ(mode.BitsPerPixel, 8);
    ASSERT_NE(screen.BackBuffer, nullptr);
    // The back buffer is a plain pointer to the surface attached to the front buffer, so it must
    // not be used once the front buffer is gone.
    EXPECT_EQ(screen.BackBuffer, screen.FrontBuffer->GetAttachedSurface());
    EXPECT_EQ(Display().VisibleSurface(), screen.FrontBuffer.get());
    for (const TSurface* surface :
         {screen.FrontBuffer.get(), screen.BackBuffer, screen.OffScreenBuffer.get()}) {
        EXPECT_EQ(surface->Width(), 40);
        EXPECT_EQ(surface->Height(), 30);
    }
    EXPECT_EQ(screen.Palette, nullptr);
}

TEST_F(TKaScreen, DestroyWithoutPaletteRestoresTheDesktopMode) {
    { ::TKaScreen screen(Form, 40, 30, 8); }
    const TDisplayMode mode = Display().CurrentMode();
    EXPECT_EQ(mode.Width, 1024);
    EXPECT_EQ(mode.Height, 768);
    EXPECT_EQ(mode.BitsPerPixel, 32);
    EXPECT_EQ(Display().PaletteChanges, 0u);
    EXPECT_EQ(Display().VisibleSurface(), nullptr);
}

TEST_F(TKaScreen, AfterFlipTheBackBufferHoldsThePictureShownBefore) {
    ::TKaScreen screen(Form, 40, 30, 8);
    Fill(*screen.FrontBuffer, 1);
    Fill(*screen.BackBuffer, 2);
    screen.Flip();
    // Taken once and used across the second flip: flipping changes what this surface shows, not
    // which surface is visible.
    const TSurface& visible = *Display().VisibleSurface();
    EXPECT_EQ(PixelsOf(visible), TPixels(40 * 30, 2));
    EXPECT_EQ(PixelsOf(*screen.BackBuffer), TPixels(40 * 30, 1));

    // Drawing on the back buffer stays unseen until the next flip. The square ends before column
    // and row 5, so (5, 5) then shows 1, left from the picture of two flips ago.
    screen.BackBuffer->ColorFill(TRect{0, 0, 5, 5}, 3);
    EXPECT_EQ(PixelsOf(visible), TPixels(40 * 30, 2));
    screen.Flip();
    EXPECT_EQ(visible.PixelAt(4, 4), 3);
    EXPECT_EQ(visible.PixelAt(5, 5), 1);
}

TEST_F(TKaScreen, ASecondPaletteReplacesTheFirst) {
    ::TKaScreen screen(Form, 40, 30, 8);
    screen.LoadPalette(WritePaletteFile("warm.bmp", Warm));
    ASSERT_NE(Display().CurrentPalette(), nullptr);
    ExpectColours(*Display().CurrentPalette(), Warm);
    ExpectColours(screen.Palette->GetEntries(), Warm);

    screen.LoadPalette(WritePaletteFile("cold.bmp", Cold));
    EXPECT_EQ(Display().PaletteChanges, 2u);
    ExpectColours(*Display().CurrentPalette(), Cold);
    ExpectColours(screen.Palette->GetEntries(), Cold);
}

TEST_F(TKaScreen, AFileThatIsNoBitmapRaisesAndKeepsTheOldPalette) {
    ::TKaScreen screen(Form, 40, 30, 8);
    screen.LoadPalette(WritePaletteFile("warm.bmp", Warm));
    const TDirectDrawPalette* before = screen.Palette.get();

    const std::string missing = TempPath("Missing.bmp");
    EXPECT_TRUE(ThrowsNaming<EFOpenError>([&] { screen.LoadPalette(missing); }, "Missing.bmp"));
    const std::string corrupt = WriteFile("Corrupt.bmp", {'B', 'M', 1, 2, 3});
    EXPECT_THROW(screen.LoadPalette(corrupt), EInvalidGraphic);

    // The same address and a single palette change mean that the new file must be read
    // successfully before the old palette is given up.
    EXPECT_EQ(screen.Palette.get(), before);
    EXPECT_EQ(Display().PaletteChanges, 1u);
    ExpectColours(*Display().CurrentPalette(), Warm);
}

} // namespace engine_test
