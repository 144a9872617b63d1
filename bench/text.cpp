// Text: shaping and drawing a full phone screen of body text (forty lines), and a long label with
// emoji against the same label without. Glyphs are rasterised before timing, as after the first
// frame. "frame" is a round's time as a share of a 120 Hz frame (8.3 ms); the runs with empty
// labels give what the screen costs without its text (clearing the picture, the background).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Builder.h"
#include "engine/ui/LayoutRebuilder.h"

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 120;

const char* kLines[] = {
    "When did you last laugh so hard together that",
    "you could not stop? Tell your partner about it,",
    "then ask what they remember of that evening.",
    "Answer today's question before midnight to keep",
};

std::vector<Handle<Label>> BuildBody(bool withText) {
    SceneObject& root = ui::Root("Main").Stretch();
    ui::Panel(root, "Background").Stretch().Color("#FCFBF8");
    std::vector<Handle<Label>> labels;
    for (int i = 0; i < 40; ++i) {
        auto l = ui::Label(root, "Line" + std::to_string(i), withText ? kLines[i % 4] : "")
                     .Size(960, 57)
                     .At(0, 1140 - 57 * i - 28)
                     .FontSize(44)
                     .Wrap(false)
                     .Color("#1D1D1F");
        labels.push_back(Handle<Label>(l));
    }
    LayoutRebuilder::RebuildAll();
    return labels;
}

// One frame: every label's text changes (so it is shaped again), then the screen is drawn.
void Frame(Runtime& runtime, render::Renderer& renderer, std::vector<Handle<Label>>& labels, int round) {
    for (auto& h : labels) {
        if (auto* l = h.Get(); l && !l->text().empty()) {
            std::string t = l->text();
            t.back() = round % 2 ? '.' : ',';
            l->SetText(std::move(t));
        }
    }
    renderer.Invalidate();  // the whole screen, not only what changed
    const auto& s = renderer.Draw(runtime.scene());
    benchmark::DoNotOptimize(s.pixels().data());
}

// Arguments: whether the labels hold text, whether each frame changes it (so it is shaped
// again), and the output scale in percent (40 is the desktop window's, 100 a phone's pixels).
void BM_FortyLinesOfBody(benchmark::State& state) {
    const bool withText = state.range(0) != 0, reshape = state.range(1) != 0;
    Runtime runtime;
    auto labels = BuildBody(withText);
    for (auto& h : labels)
        if (auto* l = h.Get(); l && withText) l->SetText(l->text() + ".");
    render::Renderer renderer(static_cast<float>(state.range(2)) / 100);
    int round = 0;
    Frame(runtime, renderer, labels, round++);
    Frame(runtime, renderer, labels, round++);
    for (auto _ : state) Frame(runtime, renderer, labels, reshape ? round++ : round);
    state.counters["frame"] = benchmark::Counter(static_cast<double>(state.iterations()) * kFrame,
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FortyLinesOfBody)
    ->ArgNames({"text", "reshape", "scale"})
    ->ArgsProduct({{1}, {0, 1}, {40, 100}})
    ->Args({0, 0, 40})
    ->Args({0, 0, 100})
    ->Unit(benchmark::kMillisecond);

// Shaping and laying out the forty lines alone.
void BM_ShapeFortyLinesOfBody(benchmark::State& state) {
    TextStyle style{Font::Regular, 44, Color::Black()};
    TextSettings s;
    s.width = 960;
    s.wrap = false;
    for (auto _ : state)
        for (int i = 0; i < 40; ++i) benchmark::DoNotOptimize(LayoutText(kLines[i % 4], style, s, false));
    state.counters["frame"] = benchmark::Counter(static_cast<double>(state.iterations()) * kFrame,
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ShapeFortyLinesOfBody)->Unit(benchmark::kMillisecond);

// 500 characters, every fifth an emoji (or the letter 'e' in its place), wrapped in a 960 wide label.
std::string LongText(bool emoji) {
    const char* pictures[] = {"\U0001F600", "\u2764\uFE0F", "\U0001F44D\U0001F3FD", "\U0001F389",
                              "\U0001F495"};
    std::string t;
    for (int i = 0; i < 100; ++i) t += std::string(i % 3 ? "abcd" : "ab d") + (emoji ? pictures[i % 5] : "e");
    return t;
}

void BM_LongLabel(benchmark::State& state) {
    const bool emoji = state.range(0) != 0;
    const float scale = static_cast<float>(state.range(1)) / 100;
    Runtime runtime;
    SceneObject& root = ui::Root("Main").Stretch();
    ui::Panel(root, "Background").Stretch().Color("#FCFBF8");
    auto label = ui::Label(root, "Long", LongText(emoji)).Size(960, 2000).FontSize(44).Color("#1D1D1F");
    label->SetText(label->text() + ".");
    LayoutRebuilder::RebuildAll();
    render::Renderer renderer(scale);
    int round = 0;
    auto frame = [&] {
        std::string t = label->text();
        t.back() = round++ % 2 ? '.' : ',';
        label->SetText(std::move(t));
        renderer.Invalidate();
        const auto& s = renderer.Draw(runtime.scene());
        benchmark::DoNotOptimize(s.pixels().data());
    };
    frame();
    frame();
    for (auto _ : state) frame();
}
BENCHMARK(BM_LongLabel)
    ->ArgNames({"emoji", "scale"})
    ->ArgsProduct({{0, 1}, {40, 100}})
    ->Unit(benchmark::kMillisecond);

// Shaping and laying out the long label alone.
void BM_ShapeLongLabel(benchmark::State& state) {
    const std::string text = LongText(state.range(0) != 0);
    TextStyle style{Font::Regular, 44, Color::Black()};
    TextSettings s;
    s.width = 960;
    for (auto _ : state) benchmark::DoNotOptimize(LayoutText(text, style, s, false));
}
BENCHMARK(BM_ShapeLongLabel)->ArgNames({"emoji"})->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
