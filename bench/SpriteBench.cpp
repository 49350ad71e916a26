// What a frame of the display engine costs on memory surfaces, against the plain copy of
// one 640 x 480 frame: the sprite list's draw, flip and restore of a busy level, the
// worst collision test, and the blits everything rests on.

#include "drivers/headless/HeadlessDriver.h"
#include "engine/KaSprite2.h"
#include "platform/DirectDraw.h"
#include "platform/Surface.h"

#include "platform/AlignedBytes.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr std::int32_t ScreenWidth = 640;
constexpr std::int32_t ScreenHeight = 480;
constexpr std::int32_t FlyWidth = 16, FlyHeight = 12;
constexpr std::int32_t BirdWidth = 82, BirdHeight = 50;

// A headless display in the game's mode.
struct TBenchScreen {
    TBenchScreen() {
        DirectDraw.SetDisplayMode(ScreenWidth, ScreenHeight, 8);
        Front = DirectDraw.CreateFlipChain();
        Back = Front->GetAttachedSurface();
    }
    THeadlessDriver Driver;
    TDirectDraw DirectDraw{Driver.Display()};
    std::unique_ptr<TSurface> Front;
    TSurface* Back = nullptr;
};

// A picture with a transparent border and a few holes, keyed on index 0 like the game's.
std::unique_ptr<TKaSprite> MakeSprite(TDirectDraw& directDraw, std::int32_t w, std::int32_t h,
                                      std::uint32_t seed) {
    auto sprite = std::make_unique<TKaSprite>(directDraw);
    sprite->SetSize(w, h);
    std::uint8_t* pixels = sprite->Image->MutablePixels();
    for (std::int32_t y = 0; y < h; ++y) {
        for (std::int32_t x = 0; x < w; ++x) {
            const bool border = x == 0 || y == 0 || x == w - 1 || y == h - 1;
            const bool hole = (x * 5 + y * 3 + seed) % 7 == 0;
            pixels[y * w + x] = border || hole ? 0 : static_cast<std::uint8_t>(1 + (x + y) % 200);
        }
    }
    sprite->SetColorKey(0);
    return sprite;
}

// Opaque where (x + y) has the given parity: two of these with different parities overlap
// everywhere and never collide.
std::unique_ptr<TKaSprite> MakeChecker(TDirectDraw& directDraw, std::int32_t w, std::int32_t h,
                                       int parity) {
    auto sprite = std::make_unique<TKaSprite>(directDraw);
    sprite->SetSize(w, h);
    std::uint8_t* pixels = sprite->Image->MutablePixels();
    for (std::int32_t y = 0; y < h; ++y) {
        for (std::int32_t x = 0; x < w; ++x) {
            pixels[y * w + x] = (x + y) % 2 == parity ? 9 : 0;
        }
    }
    sprite->SetColorKey(0);
    return sprite;
}

void BM_SpriteListFrame(benchmark::State& state) {
    TBenchScreen screen;
    TKaSpriteList list;
    std::vector<TKaSpriteItem*> items;
    items.push_back(list.Add(MakeSprite(screen.DirectDraw, BirdWidth, BirdHeight, 0)));
    for (std::uint32_t i = 0; i < 200; ++i) {
        items.push_back(list.Add(MakeSprite(screen.DirectDraw, FlyWidth, FlyHeight, i)));
    }
    for (TKaSpriteItem* item : items) {
        item->Restorable = false; // the first frame's restore is skipped
    }
    std::int64_t frame = 0;
    for (auto _ : state) {
        for (std::size_t i = 0; i < items.size(); ++i) {
            // A few pixels a frame, some sprites over the edges, as the flies move.
            const auto k = static_cast<std::int64_t>(i);
            items[i]->X = static_cast<std::int32_t>((k * 37 + frame * 3) % (ScreenWidth + 20) - 10);
            items[i]->Y = static_cast<std::int32_t>((k * 53 + frame % 2) % (ScreenHeight + 10) - 5);
        }
        list.DrawAll(*screen.Back);
        screen.Front->Flip();
        list.RestoreAll(*screen.Back);
        for (TKaSpriteItem* item : items) {
            item->Restorable = true;
        }
        ++frame;
    }
    const std::int64_t pixels = 200 * FlyWidth * FlyHeight + BirdWidth * BirdHeight;
    // Each sprite pixel is saved, drawn and restored once a frame.
    state.SetBytesProcessed(state.iterations() * pixels * 3);
    state.SetItemsProcessed(state.iterations() * 201);
    state.SetLabel("items = sprites drawn and restored");
}
BENCHMARK(BM_SpriteListFrame);

void BM_CollisionWorstCase(benchmark::State& state) {
    TBenchScreen screen;
    auto bird = MakeChecker(screen.DirectDraw, BirdWidth, BirdHeight, 0);
    auto fly = MakeChecker(screen.DirectDraw, FlyWidth, FlyHeight, 1);
    fly->MoveTo(30, 20); // wholly inside the bird
    for (auto _ : state) {
        benchmark::DoNotOptimize(SpriteCollision(*fly, *bird, true));
    }
    state.SetBytesProcessed(state.iterations() * 2 * FlyWidth * FlyHeight);
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("items = collision tests, no collision");
}
BENCHMARK(BM_CollisionWorstCase);

void BM_BltFast(benchmark::State& state) {
    TBenchScreen screen;
    const auto w = static_cast<std::int32_t>(state.range(0));
    const auto h = static_cast<std::int32_t>(state.range(1));
    const bool keyed = state.range(2) != 0;
    auto sprite = MakeSprite(screen.DirectDraw, w, h, 1);
    const std::uint32_t flags = keyed ? BltFastWait | BltFastSrcColorKey : BltFastWait;
    std::int32_t x = 0;
    for (auto _ : state) {
        screen.Back->BltFast(x, 100, *sprite->Image, TRect{0, 0, w, h}, flags);
        x = (x + 7) % (ScreenWidth - w);
    }
    benchmark::ClobberMemory();
    state.SetBytesProcessed(state.iterations() * w * h);
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(keyed ? "keyed" : "opaque");
}
BENCHMARK(BM_BltFast)
    ->ArgNames({"w", "h", "keyed"})
    ->Args({BirdWidth, BirdHeight, 0})
    ->Args({BirdWidth, BirdHeight, 1})
    ->Args({FlyWidth, FlyHeight, 0})
    ->Args({FlyWidth, FlyHeight, 1});

// The references: one memcpy of as many bytes as a picture has, or a whole 8-bit frame.
// Both buffers are 64-byte aligned, as the game's surfaces are: glibc's memcpy of a frame
// takes ten times as long into a destination that is not 32-byte aligned, and what a
// vector hands out is a matter of chance.
void CopyBytes(benchmark::State& state, std::size_t size) {
    TAlignedBytes from(size), to(size);
    std::memset(from.data(), 7, size);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), size);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(size));
}

void BM_MemcpyRect(benchmark::State& state) {
    CopyBytes(state, static_cast<std::size_t>(state.range(0) * state.range(1)));
    state.SetLabel("reference: memcpy of the picture's bytes");
}
BENCHMARK(BM_MemcpyRect)
    ->ArgNames({"w", "h"})
    ->Args({BirdWidth, BirdHeight})
    ->Args({FlyWidth, FlyHeight});

void BM_MemcpyFrame(benchmark::State& state) {
    CopyBytes(state, static_cast<std::size_t>(ScreenWidth) * ScreenHeight);
    state.SetLabel("reference: one 640x480 8-bit frame");
}
BENCHMARK(BM_MemcpyFrame);

} // namespace
