// Drawing a full screen: a home screen of the usual kind (header, a list of cards with rounded
// pictures and two lines of text, a button, a tab bar), a few dozen panels and two dozen labels.
// "budget" is the time of one drawing as a share of a 60 Hz frame (16.7 ms). The whole-screen
// figures draw from nothing each time; the last two draw what a frame changed: nothing, or one
// label's text.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "HomeScreen.h"
#include "Paired.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/media/Sprite.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Builder.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutRebuilder.h"

using namespace engine;

namespace {

using bench_home::BuildHome;

void BM_DrawHomeScreenAtHalfScale(benchmark::State& state) {
    Runtime runtime;
    BuildHome();
    LayoutRebuilder::RebuildAll();
    render::Renderer renderer(0.5f);
    renderer.Draw(runtime.scene());  // glyphs rasterised once, as after the first frame
    for (auto _ : state) {
        renderer.Invalidate();
        const auto& s = renderer.Draw(runtime.scene());
        benchmark::DoNotOptimize(s.pixels().data());
    }
    state.counters["budget"] = benchmark::Counter(static_cast<double>(state.iterations()) * (1.0 / 60.0),
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DrawHomeScreenAtHalfScale)->Unit(benchmark::kMillisecond);

// At full size (1080 x 2340) next to a memset of the frame, in the same run. `change` runs before
// each drawing; a drawing from nothing invalidates the kept picture first.
template <class Change>
void AgainstMemset(benchmark::State& state, bool whole, Change&& change) {
    Runtime runtime;
    BuildHome();
    LayoutRebuilder::RebuildAll();
    render::Renderer renderer(1.0f);
    renderer.Draw(runtime.scene());
    std::vector<uint8_t> frame(renderer.surface().pixels().size());
    int fill = 0;
    bench_paired::Run(
        state,
        [&] {
            change();
            LayoutRebuilder::RebuildAll();
            if (whole) renderer.Invalidate();
            const auto& s = renderer.Draw(runtime.scene());
            benchmark::DoNotOptimize(s.pixels().data());
        },
        [&] {
            std::memset(frame.data(), ++fill & 0xFF, frame.size());
            benchmark::DoNotOptimize(frame.data());
            benchmark::ClobberMemory();
        });
    state.counters["frame_share"] = state.counters["ours_ms"] / 8.3;
}

void BM_DrawHomeScreenFullSizeAgainstMemset(benchmark::State& state) {
    AgainstMemset(state, true, [] {});
}
BENCHMARK(BM_DrawHomeScreenFullSizeAgainstMemset)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_UnchangedFrameAgainstMemset(benchmark::State& state) {
    AgainstMemset(state, false, [] {});
}
BENCHMARK(BM_UnchangedFrameAgainstMemset)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_OneLabelChangedAgainstMemset(benchmark::State& state) {
    int round = 0;
    Label* streak = nullptr;
    AgainstMemset(state, false, [&] {
        if (!streak) streak = Runtime::Current().scene().roots()[0]->GetComponentInChildren<Label>();
        streak->SetText(++round % 2 ? "12 days together" : "13 days together");
    });
}
BENCHMARK(BM_OneLabelChangedAgainstMemset)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
