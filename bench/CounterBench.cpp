// The counter renders only when its number changes: a changed value costs a full Redraw,
// an unchanged one next to nothing, and drawing it each frame is one sprite's Draw.

#include "drivers/headless/HeadlessDriver.h"
#include "engine/KaSprite2.h"
#include "hud/KaCounter.h"
#include "platform/DirectDraw.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::int32_t GlyphWidth = 16;
constexpr std::int32_t GlyphHeight = 24;

void PutLe(std::vector<std::uint8_t>& out, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

// An 8-bit grey-palette strip of 11 glyphs, each a block of its own index.
std::string WriteStrip() {
    const std::int32_t width = 11 * GlyphWidth; // a multiple of 4: rows need no padding
    std::vector<std::uint8_t> out{'B', 'M'};
    const std::uint32_t offset = 14 + 40 + 256 * 4;
    PutLe(out, offset + static_cast<std::uint32_t>(width * GlyphHeight), 4);
    PutLe(out, 0, 4);
    PutLe(out, offset, 4);
    PutLe(out, 40, 4);
    PutLe(out, static_cast<std::uint32_t>(width), 4);
    PutLe(out, GlyphHeight, 4);
    PutLe(out, 1, 2);
    PutLe(out, 8, 2);
    PutLe(out, 0, 4);
    PutLe(out, static_cast<std::uint32_t>(width * GlyphHeight), 4);
    PutLe(out, 0, 4);
    PutLe(out, 0, 4);
    PutLe(out, 256, 4);
    PutLe(out, 0, 4);
    for (std::uint32_t i = 0; i < 256; ++i) {
        PutLe(out, i * 0x010101, 4);
    }
    for (std::int32_t y = 0; y < GlyphHeight; ++y) {
        for (std::int32_t x = 0; x < width; ++x) {
            out.push_back(static_cast<std::uint8_t>((x + y) % 5 == 0 ? 0 : 10 + x / GlyphWidth));
        }
    }
    const auto path = std::filesystem::temp_directory_path() /
                      ("brenol-bench-digits-" + std::to_string(getpid()) + ".bmp");
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    return path.string();
}

// The score counter as the game sets it up.
struct TCounterRig {
    TCounterRig() : Strip(WriteStrip()), Counter(DirectDraw, Strip) {
        std::filesystem::remove(Strip);
        Counter.SetColorKey(0);
        Counter.SetLeadingZeros(true);
        Counter.SetRange(-999999, 999999);
        Counter.SetPosition(480, 30);
    }
    THeadlessDriver Driver;
    TDirectDraw DirectDraw{Driver.Display()};
    std::string Strip;
    TKaCounter Counter;
};

void BM_CounterSetValueChanged(benchmark::State& state) {
    TCounterRig rig;
    std::int32_t value = 0;
    for (auto _ : state) {
        value = value == 123456 ? -654321 : 123456;
        rig.Counter.SetValue(value);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CounterSetValueChanged);

void BM_CounterSetValueUnchanged(benchmark::State& state) {
    TCounterRig rig;
    rig.Counter.SetValue(123456);
    for (auto _ : state) {
        rig.Counter.SetValue(123456);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CounterSetValueUnchanged);

// One keyed sprite of the score counter's size drawn onto a screen-sized surface, which is
// what the counter costs each frame.
void BM_SpriteDrawOfCounterSize(benchmark::State& state) {
    TCounterRig rig;
    TKaSprite sprite(rig.DirectDraw);
    sprite.SetSize(rig.Counter.Sprite->Width, rig.Counter.Sprite->Height);
    sprite.SetColorKey(0);
    sprite.MoveTo(480, 30);
    TSurface screen(640, 480);
    for (auto _ : state) {
        sprite.Draw(screen);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SpriteDrawOfCounterSize);

} // namespace
