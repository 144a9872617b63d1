// The check-in's week view: filling its seven day pages (both partners' bubbles with texts, the
// mood graph) and laying out the pager, then drawing the screen, against one 8.3 ms frame of a
// 120 Hz display. "fill" fills a week and rebuilds the pager; "draw" draws the filled view at full
// size; "frame" does both, as the frame after a week arrives does. "budget" is the time as a share
// of that frame.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/core/LxLocManager.h"
#include "app/daily/CheckInRules.h"
#include "app/daily/DailyCheckIn.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/Renderer.h"
#include "engine/storage/ContentFolder.h"
#include "engine/ui/Builder.h"
#include "engine/ui/LayoutRebuilder.h"

namespace {

constexpr double kFrameSeconds = 1.0 / 120.0;

struct WeekScreen {
    engine::Runtime runtime;
    DailyCheckIn* checkIn = nullptr;
    std::vector<std::string> questions;

    WeekScreen() {
        engine::Log::SetConsoleEnabled(false);
        auto content = engine::ContentFolder::FindFrom(std::filesystem::current_path());
        if (!content.empty()) engine::ContentFolder::Set(content);
        LxLocManager::LoadTable(engine::ContentFolder::Path("localisation.json"));
        auto& panel = ui::Root("DailyCheckIn").Stretch().object();
        checkIn = &panel.AddComponent<DailyCheckIn>();
        checkIn->Build(panel);
        checkIn->checkInQuestion->SetActive(false);
        checkIn->checkInResult->SetActive(true);
        checkIn->today = 6;
        CheckInRules::AnswerList mine, theirs;
        for (int d = 0; d < 7; ++d) {
            auto a = CheckInRules::DefaultAnswer(d);
            a.questionId = d % 5;
            a.tellMe = "A long walk by the river and dinner with friends, day " + std::to_string(d);
            a.showMe = true;
            mine.push_back(a);
            a.questionId = (d + 2) % 5;
            theirs.push_back(a);
        }
        checkIn->currentHistory.user1_answer = mine;
        checkIn->currentHistory.user2_answer = theirs;
        for (int d = 0; d < 7; ++d)
            questions.push_back("How close did you feel to your partner today, day " + std::to_string(d) +
                                "?");
        runtime.Tick(0);
    }
    void Fill() {
        checkIn->FillWeek(questions);
        checkIn->MakeSlider();
        engine::LayoutRebuilder::RebuildAll();
    }
};

void BM_FillWeekPages(benchmark::State& state) {
    WeekScreen screen;
    for (auto _ : state) screen.Fill();
    state.counters["budget"] = benchmark::Counter(static_cast<double>(state.iterations()) * kFrameSeconds,
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FillWeekPages)->Unit(benchmark::kMillisecond);

void BM_DrawWeekView(benchmark::State& state) {
    WeekScreen screen;
    screen.Fill();
    engine::render::Renderer renderer(1.0f);
    renderer.Draw(screen.runtime.scene());  // pictures and glyphs rasterised once, as after the first frame
    for (auto _ : state) {
        renderer.Invalidate();
        const auto& s = renderer.Draw(screen.runtime.scene());
        benchmark::DoNotOptimize(s.pixels().data());
    }
    state.counters["budget"] = benchmark::Counter(static_cast<double>(state.iterations()) * kFrameSeconds,
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DrawWeekView)->Unit(benchmark::kMillisecond);

void BM_WeekArrivesFrame(benchmark::State& state) {
    WeekScreen screen;
    screen.Fill();
    engine::render::Renderer renderer(1.0f);
    renderer.Draw(screen.runtime.scene());
    for (auto _ : state) {
        screen.Fill();
        renderer.Invalidate();
        const auto& s = renderer.Draw(screen.runtime.scene());
        benchmark::DoNotOptimize(s.pixels().data());
    }
    state.counters["budget"] = benchmark::Counter(static_cast<double>(state.iterations()) * kFrameSeconds,
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_WeekArrivesFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
