// What a flip costs on the real window, for each present path: the game's frame of a bird
// and flies moving over a still background, drawn on the back buffer and flipped, from the
// flip to the picture handed to the X server: the time, and the processor time of the whole
// process (a GL rasterizer draws on threads of its own). Run it under Xvfb (bench/present.sh).

#include "drivers/sdl/SdlDisplay.h"
#include "platform/DirectDraw.h"
#include "platform/Surface.h"

#include <SDL.h>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

constexpr std::int32_t Width = 640, Height = 480;

struct TSprite {
    std::int32_t X, Y, W, H;
    std::uint8_t Colour;
};

void PresentFrames(benchmark::State& state, TSdlPresenterMaker presenter) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    {
        TSdlDisplay display(TSdlDisplaySettings{false, true}, presenter);
        display.SetMode(TDisplayMode{Width, Height, 8});
        TDirectDraw directDraw(display);
        std::unique_ptr<TSurface> front = directDraw.CreateFlipChain();
        TSurface& back = *front->GetAttachedSurface();
        TPaletteEntries palette{};
        for (std::size_t i = 0; i < palette.size(); ++i) {
            palette[i] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                          static_cast<std::uint8_t>(i / 2), 0};
        }
        display.SetPalette(palette);
        TSurface background(Width, Height);
        for (std::int32_t y = 0; y < Height; y += 4) {
            background.ColorFill(TRect{0, y, Width, y + 2}, static_cast<std::uint8_t>(y % 200 + 1));
        }
        for (TSurface* surface : {front.get(), &back}) {
            surface->BltFast(0, 0, background, TRect{0, 0, Width, Height}, BltFastWait);
        }
        // The bird and ten flies; the back buffer holds the frame before last, so each is
        // restored where it was then.
        std::vector<TSprite> sprites{{100, 200, 82, 50, 240}};
        for (std::int32_t k = 0; k < 10; ++k) {
            sprites.push_back({k * 60, 40 + k * 37, 16, 12, static_cast<std::uint8_t>(230 + k)});
        }
        std::vector<TSprite> drawnBack, drawnFront;
        std::int64_t frame = 0;
        for (auto _ : state) {
            for (const TSprite& s : drawnBack) {
                back.BltFast(s.X, s.Y, background, TRect{s.X, s.Y, s.X + s.W, s.Y + s.H},
                             BltFastWait);
            }
            for (TSprite& s : sprites) {
                s.X = static_cast<std::int32_t>((s.X + 3) % (Width - s.W));
                s.Y = static_cast<std::int32_t>((s.Y + (frame % 2 ? 1 : -1) + Height) % Height);
                back.ColorFill(TRect{s.X, s.Y, s.X + s.W, s.Y + s.H}, s.Colour);
            }
            drawnBack = std::exchange(drawnFront, sprites);
            front->Flip();
            ++frame;
        }
        state.SetLabel(display.PresenterName());
    }
    SDL_Quit();
}

void BM_PresentSoftware(benchmark::State& state) {
    PresentFrames(state, MakeSurfacePresenter);
}
BENCHMARK(BM_PresentSoftware)
    ->Unit(benchmark::kMicrosecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

void BM_PresentGpu(benchmark::State& state) {
    PresentFrames(state, MakeTexturePresenter);
}
BENCHMARK(BM_PresentGpu)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->UseRealTime();

} // namespace
