// A page change of the onboarding questionnaire: the handler that hides one step and shows the
// next with its entrance, then the frame that follows (layout, tweens) and, in the second
// benchmark, that frame drawn at full size. Reports the time against the 8.3 ms a frame has at
// 120 Hz. Each iteration changes page once, going 1 -> 2 and back 2 -> 1 in turn.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "app/core/LxLocManager.h"
#include "app/startup/LandingManager.h"
#include "app/startup/OnBoardAnimation.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/Renderer.h"
#include "engine/storage/ContentFolder.h"
#include "engine/ui/Builder.h"
#include "engine/ui/LayoutRebuilder.h"

namespace {

constexpr double kFrameMs = 1000.0 / 120.0;
constexpr double kFrame = 1.0 / 120.0;

struct Questionnaire {
    engine::Runtime runtime;
    LandingManager* landing = nullptr;
    bool onFirst = true;

    Questionnaire() {
        auto content = engine::ContentFolder::FindFrom(std::filesystem::current_path());
        if (!content.empty()) engine::ContentFolder::Set(content);
        LxLocManager::LoadTable(engine::ContentFolder::Path("localisation.json"));
        landing = &engine::SceneObject::Create("App").AddComponent<LandingManager>();
        auto main = ui::Root("Main").Stretch().Canvas(0);
        landing->BuildOnboarding(main);
        landing->CreateProfileCanvasGroup->SetActive(true);
        for (int i = 0; i < 240; ++i) runtime.Tick(kFrame);  // every entrance played out
    }
    // One page change and the frame after it.
    void Change() {
        if (onFirst) {
            landing->OpenStageOfRealationship();
        } else {
            landing->StageOfRelationshipAndInterestCanvasGroup->SetActive(false);
            landing->CreateProfileCanvasGroup->SetActive(true);
            if (auto* animation = landing->onBoardAnimation.Get()) animation->OnboardFirstPhase();
        }
        onFirst = !onFirst;
        runtime.Tick(kFrame);
    }
};

// Times each iteration and reports its mean and its share of the 120 Hz frame.
template <class F>
void Measure(benchmark::State& state, F&& change) {
    double totalMs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        change();
        totalMs +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    const double meanMs =
        totalMs / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["change_ms"] = meanMs;
    state.counters["frame_share"] = meanMs / kFrameMs;
}

void BM_QuestionnairePageChange(benchmark::State& state) {
    Questionnaire q;
    Measure(state, [&] { q.Change(); });
}
BENCHMARK(BM_QuestionnairePageChange)->Unit(benchmark::kMillisecond);

void BM_QuestionnairePageChangeDrawnAtFullSize(benchmark::State& state) {
    Questionnaire q;
    engine::render::Renderer renderer(1.0f);
    renderer.Draw(q.runtime.scene());  // glyphs rasterised once, as after the first frame
    Measure(state, [&] {
        q.Change();
        engine::LayoutRebuilder::RebuildAll();
        const auto& s = renderer.Draw(q.runtime.scene());
        benchmark::DoNotOptimize(s.pixels().data());
    });
}
BENCHMARK(BM_QuestionnairePageChangeDrawnAtFullSize)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
