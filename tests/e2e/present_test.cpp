// What each present path shows on the real window, read back from the X server: after
// moving sprites, a palette change and Alt+Enter there and back, every pixel of the screen
// is the visible surface's through the palette, at the whole factor of its placement, and
// black around it. Nothing stale may survive. Runs under Xvfb at 1280x960, where full
// screen is a factor of 2 and a window a factor of 1, with no window manager and with
// openbox (whose frame is around the window), and on a 16-bit screen of two bytes a pixel.

#include "drivers/sdl/SdlDisplay.h"
#include "drivers/sdl/SdlGl.h"
#include "drivers/sdl/SdlWindowManager.h"
#include "engine/KaSprite2.h"
#include "platform/DirectDraw.h"
#include "platform/Presentation.h"
#include "platform/Surface.h"

#include "XScreen.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>

namespace {

TPaletteEntries TestPalette(int shift) {
    TPaletteEntries palette{};
    for (int i = 0; i < 256; ++i) {
        palette[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(i),
                                                static_cast<std::uint8_t>((i * 7 + shift) & 0xFF),
                                                static_cast<std::uint8_t>(255 - i), 0};
    }
    return palette;
}

// Each colour of a within step of b's.
bool Near(std::uint32_t a, std::uint32_t b, int step) {
    for (int shift = 0; shift < 24; shift += 8) {
        const int difference =
            static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        if (std::abs(difference) > step) {
            return false;
        }
    }
    return true;
}

// The first pixel of the screen that is not what it should show, or an empty string: the
// visible surface through the palette at place, black around it unless a window manager's
// frame and desktop are there.
std::string Mismatch(const TScreenPicture& screen, const TSurface& visible,
                     const TPaletteEntries& palette, const TPlacement& place,
                     bool blackAround = true) {
    // A 15- or 16-bit screen keeps five or six bits of each colour.
    const int step = screen.Depth < 24 ? 8 : 0;
    for (int y = 0; y < screen.Height; ++y) {
        for (int x = 0; x < screen.Width; ++x) {
            const int px = x - place.X;
            const int py = y - place.Y;
            std::uint32_t expected = 0;
            if (px >= 0 && py >= 0 && px < place.Width && py < place.Height) {
                const TPaletteEntry& c =
                    palette[visible.PixelAt(px / place.Factor, py / place.Factor)];
                expected = std::uint32_t{c.Red} << 16 | std::uint32_t{c.Green} << 8 | c.Blue;
            } else if (!blackAround) {
                continue;
            }
            const std::uint32_t shown = screen.At(x, y);
            if (!Near(shown, expected, step)) {
                return "(" + std::to_string(x) + ", " + std::to_string(y) + ") is " +
                       std::to_string(shown) + ", not " + std::to_string(expected);
            }
        }
    }
    return "";
}

// The game's display on the path under test: a flip chain of the game's mode, whole-factor
// scaling on both paths.
class TPresentOnScreen : public ::testing::TestWithParam<TSdlPresenterMaker> {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        Display = std::make_unique<TSdlDisplay>(TSdlDisplaySettings{false, true}, GetParam());
        Display->SetMode(TDisplayMode{640, 480, 8});
        DirectDraw = std::make_unique<TDirectDraw>(*Display);
        Front = DirectDraw->CreateFlipChain();
    }
    void TearDown() override {
        Front.reset();
        DirectDraw.reset();
        Display.reset();
        SDL_Quit();
    }

    std::unique_ptr<TSdlDisplay> Display;
    std::unique_ptr<TDirectDraw> DirectDraw;
    std::unique_ptr<TSurface> Front;
};

TEST_P(TPresentOnScreen, TheScreenShowsTheVisibleSurfaceExactly) {
    TSdlDisplay& display = *Display;
    TDirectDraw& directDraw = *DirectDraw;
    std::unique_ptr<TSurface>& front = Front;
    TSurface& back = *front->GetAttachedSurface();
    TPaletteEntries palette = TestPalette(0);
    display.SetPalette(palette);

    // A background of stripes on both buffers, and sprites that wander over it.
    std::mt19937 random(7);
    for (TSurface* surface : {front.get(), &back}) {
        for (std::int32_t y = 0; y < 480; y += 6) {
            surface->ColorFill(TRect{0, y, 640, y + 6}, static_cast<std::uint8_t>(10 + y % 200));
        }
    }
    TKaSpriteList sprites;
    std::vector<TKaSpriteItem*> items;
    for (int k = 0; k < 12; ++k) {
        auto sprite = std::make_unique<TKaSprite>(directDraw);
        sprite->SetSize(13 + k, 9 + k % 4);
        sprite->Image->ColorFill(TRect{0, 0, 40, 40}, static_cast<std::uint8_t>(220 + k));
        sprite->Image->ColorFill(TRect{2, 2, 6, 5}, 0);
        sprite->SetColorKey(0);
        items.push_back(sprites.Add(std::move(sprite)));
    }
    std::uniform_int_distribution<int> step(-9, 9);
    const auto expectShown = [&](const TPlacement& place, const char* when,
                                 bool blackAround = true) {
        WaitForServer(display.Window());
        const std::string mismatch = Mismatch(ReadScreen(), *front, palette, place, blackAround);
        EXPECT_TRUE(mismatch.empty()) << when << ": " << mismatch;
    };
    const TPlacement fullScreen = PlacePicture(640, 480, 1280, 960, true);
    for (int frame = 0; frame < 40; ++frame) {
        for (TKaSpriteItem* item : items) {
            item->X = std::clamp(item->X + step(random), -20, 650);
            item->Y = std::clamp(item->Y + step(random) + 5, -20, 490);
        }
        // As the game's loop does between frames: the window learns of its new size.
        SDL_PumpEvents();
        sprites.DrawAll(back);
        front->Flip();
        sprites.RestoreAll(back);
        if (frame % 8 == 7) {
            expectShown(fullScreen, "after frames of moving sprites");
        }
    }

    palette = TestPalette(90);
    display.SetPalette(palette);
    expectShown(fullScreen, "after a new palette");

    // Alt+Enter: a window of one factor in the middle of the screen, then back, each shown
    // whole by the toggle's own present.
    display.ToggleFullScreen();
    int x = 0, y = 0;
    ASSERT_TRUE(WindowOnScreen(display.Window(), x, y));
    const bool blackAround = !WindowManagerTakesFullScreen(display.Window());
    WaitForServer(display.Window());
    std::string inWindow =
        Mismatch(ReadScreen(), *front, palette, TPlacement{x, y, 640, 480, 1}, blackAround);
    int movedX = x, movedY = y;
    if (!inWindow.empty() && WindowOnScreen(display.Window(), movedX, movedY) &&
        (movedX != x || movedY != y)) {
        // A window manager may place the window again once it has framed it, after the
        // toggle's present: there it is shown whole as the game shows a window uncovered.
        display.MarkForFullRedraw();
        display.PresentIfChanged();
        WaitForServer(display.Window());
        inWindow = Mismatch(ReadScreen(), *front, palette, TPlacement{movedX, movedY, 640, 480, 1},
                            blackAround);
    }
    EXPECT_TRUE(inWindow.empty()) << "in a window at (" << movedX << ", " << movedY
                                  << "): " << inWindow;
    display.ToggleFullScreen();
    expectShown(fullScreen, "right after going back to the whole screen");
    for (int frame = 0; frame < 4; ++frame) {
        SDL_PumpEvents();
        sprites.DrawAll(back);
        front->Flip();
        sprites.RestoreAll(back);
    }
    expectShown(fullScreen, "back on the whole screen");
}

// Presents while the window is hidden show nothing; once it is back, the first present
// shows the whole picture as it is then.
TEST_P(TPresentOnScreen, AWindowBackFromHidingShowsTheWholePicture) {
    TSdlDisplay& display = *Display;
    std::unique_ptr<TSurface>& front = Front;
    TSurface& back = *front->GetAttachedSurface();
    const TPaletteEntries palette = TestPalette(0);
    display.SetPalette(palette);
    const auto stripes = [](TSurface& surface, int shift) {
        for (std::int32_t y = 0; y < 480; y += 6) {
            surface.ColorFill(TRect{0, y, 640, y + 6},
                              static_cast<std::uint8_t>(10 + (y + shift) % 200));
        }
    };
    stripes(back, 0);
    front->Flip();
    SDL_HideWindow(display.Window());
    SDL_PumpEvents();
    for (int frame = 1; frame <= 5; ++frame) {
        stripes(back, frame * 7);
        back.ColorFill(TRect{frame * 50, 100, frame * 50 + 30, 130}, 250);
        front->Flip();
    }
    SDL_ShowWindow(display.Window());
    SDL_PumpEvents();
    // As the loop does before it waits.
    display.PresentIfChanged();
    WaitForServer(display.Window());
    const std::string mismatch =
        Mismatch(ReadScreen(), *front, palette, PlacePicture(640, 480, 1280, 960, true));
    EXPECT_TRUE(mismatch.empty()) << mismatch;
}

INSTANTIATE_TEST_SUITE_P(Paths, TPresentOnScreen,
                         ::testing::Values(MakeSurfacePresenter, MakeTexturePresenter),
                         [](const auto& info) {
                             return std::string(info.param == MakeTexturePresenter ? "Gpu"
                                                                                   : "Software");
                         });

TEST(GlRenderer, SoftwareRasterizersAreKnownByTheirNames) {
    for (const char* name :
         {"llvmpipe (LLVM 15.0.6, 256 bits)", "softpipe", "Mesa X11 Software Rasterizer",
          "Gallium 0.4 on SWRAST", "Google SwiftShader", "GDI Generic"}) {
        EXPECT_TRUE(IsSoftwareRasterizer(name)) << name;
    }
    for (const char* name : {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)",
                             "NVIDIA GeForce GTX 1060/PCIe/SSE2", "AMD Radeon RX 580", ""}) {
        EXPECT_FALSE(IsSoftwareRasterizer(name)) << name;
    }
}

} // namespace
