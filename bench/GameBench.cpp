// The game as a whole on the headless driver: a full level-10 frame, alone and recorded as
// the page records it, and finding what a flip shows (measured against BM_MemcpyFrame, one
// 8-bit frame), presenting a frame (against one 32-bit frame), and start-up to the first
// intro.

#include "drivers/headless/HeadlessRig.h"
#include "engine/KaSprite2.h"
#include "game/Muha.h"
#include "game/uBrenol.h"
#include "platform/AlignedBytes.h"
#include "platform/Application.h"
#include "platform/DirtyTiles.h"
#include "platform/PaletteExpand.h"
#include "platform/Surface.h"
#include "platform/VirtualKeys.h"
#include "trace/Journal.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <sstream>
#include <vector>

namespace {

constexpr std::size_t FramePixels = 640 * 480;

// The real game in the build folder's data, at the first intro.
class TGameRun : public THeadlessRig {
public:
    TGameRun() {
        App.CreateForm(Form1);
        App.ShowMainForm();
    }

private:
    TCurrentFolder Folder{BRENOL_DATA_DIR};
};

void BM_StartUpToFirstIntro(benchmark::State& state) {
    for (auto _ : state) {
        TGameRun run;
        run.Step();
        benchmark::DoNotOptimize(Form1->LevelCounter.get());
    }
}
BENCHMARK(BM_StartUpToFirstIntro)->Unit(benchmark::kMillisecond);

// Level 10 after fifty wins: 100 flies, every one moving and flapping, in play.
void StartLevel10(TGameRun& run) {
    TForm1& game = *Form1;
    game.Level = 10;
    game.FlyCount[10] = 100;
    for (std::int32_t k = 1; k <= MaxFlies; ++k) {
        if (game.Flies1[k]) {
            game.Sprites->Remove(game.Flies1[k]->Item);
            game.Sprites->Remove(game.Flies2[k]->Item);
            game.Flies1[k].reset();
            game.Flies2[k].reset();
        }
    }
    game.CreateFlies();
    // Long enough that the level clock never runs out while we measure.
    game.TimeLimit[10] = 1000000000;
    run.Step();
    run.Driver.KeyDown(VK_SPACE);
    run.Step();
}

void BM_Level10Frame(benchmark::State& state) {
    TGameRun run;
    StartLevel10(run);
    // 34 ms of clock a step: every step plays one frame.
    for (auto _ : state) {
        run.Step(34);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Level10Frame)->Unit(benchmark::kMicrosecond);

// The same frame recorded into memory, as the page records every game.
void BM_Level10FrameRecorded(benchmark::State& state) {
    TGameRun run;
    std::ostringstream text;
    TJournal journal(text, "brenol bench");
    run.Tap.Listen(journal);
    StartLevel10(run);
    for (auto _ : state) {
        run.Step(34);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["bytes a frame"] =
        static_cast<double>(text.tellp()) / static_cast<double>(state.iterations());
    journal.Finish();
}
BENCHMARK(BM_Level10FrameRecorded)->Unit(benchmark::kMicrosecond);

// What the SDL driver does at every flip before the texture goes to the screen.
void BM_PresentFrame(benchmark::State& state) {
    TAlignedBytes indices(FramePixels);
    for (std::size_t i = 0; i < FramePixels; ++i) {
        indices.data()[i] = static_cast<std::uint8_t>(i * 31);
    }
    TPaletteEntries entries{};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        entries[i] = TPaletteEntry{static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                                   static_cast<std::uint8_t>(i / 2), 0};
    }
    const TPaletteLut lut = BuildPaletteLut(entries);
    TAlignedBytes texture(FramePixels * 4);
    for (auto _ : state) {
        ExpandIndexed(indices.data(), 640, reinterpret_cast<std::uint32_t*>(texture.data()), 640,
                      640, 480, lut.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(FramePixels * 4));
}
BENCHMARK(BM_PresentFrame)->Unit(benchmark::kMicrosecond);

// What the software path looks up at every flip: the tiles where the new picture differs from
// the one shown, here a few sprites' worth, brought up to date in its copy of the screen.
void BM_FlipChanges(benchmark::State& state) {
    TSurface front(640, 480);
    front.AttachBackBuffer(std::make_unique<TSurface>(640, 480), nullptr);
    TSurface& back = *front.GetAttachedSurface();
    TAlignedBytes shown(FramePixels);
    TDirtyTiles changes(640, 480);
    for (auto _ : state) {
        back.ColorFill(TRect{300, 200, 380, 250}, static_cast<std::uint8_t>(state.iterations()));
        front.Flip();
        changes.Clear();
        changes.TakeDifferences(front.Pixels(), shown.data());
        benchmark::DoNotOptimize(changes);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(FramePixels));
}
BENCHMARK(BM_FlipChanges)->Unit(benchmark::kMicrosecond);

void BM_MemcpyFrame32(benchmark::State& state) {
    TAlignedBytes from(FramePixels * 4), to(FramePixels * 4);
    std::memset(from.data(), 7, FramePixels * 4);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), FramePixels * 4);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(FramePixels * 4));
}
BENCHMARK(BM_MemcpyFrame32)->Unit(benchmark::kMicrosecond);

} // namespace
