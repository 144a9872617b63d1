// The poll results panel of the dashboard: the panel with the question, both avatars, names,
// options and bonus answers and its five bars (the user's avatar on the chosen one) built, laid
// out and drawn at full size. Reports the mean against a quarter of the 8.3 ms frame at 120 Hz.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "app/core/GlobalDataStore.h"
#include "app/core/LxLocManager.h"
#include "app/daily/RectanglePollEntry.h"
#include "app/home/MainManager.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Renderer.h"
#include "engine/storage/ContentFolder.h"
#include "engine/ui/Builder.h"
#include "engine/ui/LayoutRebuilder.h"

namespace {

// 1000 / 120 is about 8.33 ms, so the quarter tested at the end of the benchmark is about 2.08 ms.
constexpr double kFrameMs = 1000.0 / 120.0;
constexpr const char* kOptions[] = {"Film marathon under a blanket \xF0\x9F\x8E\xAC",
                                    "Cooking something warm together \xF0\x9F\x8D\xB2",
                                    "A walk in the crisp cold air \xE2\x9B\x84", "Board games and hot drinks \xF0\x9F\x8E\xB2",
                                    "An early night with lots of cuddles \xF0\x9F\xA4\x97"};
// Votes matched to kOptions by index. They add up to 10, so the bars fill to 0.3, 0.1, 0, 0.2 and
// 0.4, which includes an empty bar. Build loops to a literal 5, so both arrays and that bound must
// change together.
constexpr int kCounts[] = {3, 1, 0, 2, 4};

struct Dashboard {
    engine::Runtime runtime;
    engine::render::Renderer renderer{1.0f};
    MainManager* main = nullptr;
    engine::SceneObject* root = nullptr;

    Dashboard() {
        auto content = engine::ContentFolder::FindFrom(std::filesystem::current_path());
        // When no content folder is found from the working directory, the current setting is left
        // alone.
        if (!content.empty()) engine::ContentFolder::Set(content);
        LxLocManager::LoadTable(engine::ContentFolder::Path("localisation.json"));
        auto& app = engine::SceneObject::Create("App");
        app.AddComponent<GlobalDataStore>().clientName = "Mia";
        main = &app.AddComponent<MainManager>();
        root = &ui::Root("Main").Stretch().Canvas(0).object();
        // The first tick starts the behaviours just added, so that work stays out of the timings
        // taken in Build.
        runtime.Tick(1.0 / 120.0);
        Build();
        renderer.Draw(runtime.scene());  // glyphs and icons rasterised once, as after the first frame
    }
    // The panel built and filled as its first opening does, then one frame and a whole drawing.
    void Build() {
        // The clock starts before the old panel is destroyed, so from the second call on build_ms
        // includes the teardown.
        const auto start = std::chrono::steady_clock::now();
        if (auto* old = main->floatingPollResults.Get()) engine::Destroy(old);
        main->BuildPollResults(*root);
        // Read again after BuildPollResults, because the handle now has to lead to the new panel
        // and not to the one just destroyed.
        auto* panel = main->floatingPollResults.Get();
        panel->SetActive(true);
        panel->Rect().anchoredPosition = {0, 0};
        main->theQuestion.Get()->SetText("What's the perfect way to spend a winter evening together?");
        main->clientName.Get()->SetText("Mia");
        main->partnerName.Get()->SetText("Noah");
        main->clientAnswer.Get()->SetText("An early night with lots of cuddles");
        main->partnerAnswer.Get()->SetText("Film marathon under a blanket");
        main->clientBonius.Get()->SetText("Snow, tea and a good book");
        main->partnerBonius.Get()->SetText("No answer");
        // The sum divides every count below, so at least one count must be above zero; all zeros
        // would give 0 / 0, a NaN fill.
        int sum = 0;
        for (int c : kCounts) sum += c;
        for (int i = 0; i < 5; ++i) {
            auto& bar = RectanglePollEntry::Make(*main->rectChartParent.Get());
            float fill = static_cast<float>(kCounts[i]) / static_cast<float>(sum);
            // Each bar takes its share twice, as a percentage and as a fraction: the first count
            // gives 3 / 10, so 30 and 0.3. Only the last bar (i == 4) is marked as the chosen one.
            bar.InitResult(fill * 100, fill, kOptions[i], i == 4);
        }
        const auto built = std::chrono::steady_clock::now();
        // layout_ms covers this whole tick as well as the explicit rebuild.
        runtime.Tick(1.0 / 120.0);
        engine::LayoutRebuilder::RebuildAll();
        const auto laid = std::chrono::steady_clock::now();
        const auto& s = renderer.Draw(runtime.scene());
        benchmark::DoNotOptimize(s.pixels().data());
        const auto drawn = std::chrono::steady_clock::now();
        buildMs += std::chrono::duration<double, std::milli>(built - start).count();
        layoutMs += std::chrono::duration<double, std::milli>(laid - built).count();
        drawMs += std::chrono::duration<double, std::milli>(drawn - laid).count();
    }
    // Totals over all calls, zeroed before the constructor's body runs, so the Build made there
    // can already add to them.
    double buildMs = 0, layoutMs = 0, drawMs = 0;
};

void BM_PollResultsPanelBuiltAndDrawn(benchmark::State& state) {
    Dashboard dashboard;
    // Drops what the constructor's Build added, because the totals are later divided by the timed
    // iterations alone.
    dashboard.buildMs = dashboard.layoutMs = dashboard.drawMs = 0;
    double totalMs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        dashboard.Build();
        totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    const double meanMs = totalMs / static_cast<double>(state.iterations());
    state.counters["mean_ms"] = meanMs;
    state.counters["frame_share"] = meanMs / kFrameMs;
    const double n = static_cast<double>(state.iterations());
    state.counters["build_ms"] = dashboard.buildMs / n;
    state.counters["layout_ms"] = dashboard.layoutMs / n;
    state.counters["draw_ms"] = dashboard.drawMs / n;
    // Only reported as 1 or 0; a mean over the limit does not fail the run.
    state.counters["within_quarter"] = meanMs <= kFrameMs / 4 ? 1 : 0;
}
BENCHMARK(BM_PollResultsPanelBuiltAndDrawn)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
