// A cold start of the phone against a running world: a fresh data folder (a new install), the
// start-up scene built, frames stepped as fast as they run until the first interactive frame
// (the loading overlay gone, the welcome screen taking touches). The splash animation's designed
// wait is set to nothing, so what is measured is the app's own work and its waits on the
// network. In the same run the bench times the round trips start-up cannot avoid before that
// frame (the online services' initialisation, then the configuration fetch, one after the
// other) with the same clients, and reports the start against twice their sum.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "app/core/AddressableManager.h"
#include "app/core/AppSettings.h"
#include "app/core/EconomyServices.h"
#include "app/core/GameData.h"
#include "app/core/LxLocManager.h"
#include "app/home/WaitingManager.h"
#include "app/startup/LandingManager.h"
#include "app/startup/StartupScene.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/net/HttpClient.h"
#include "engine/settings/Settings.h"
#include "engine/storage/ContentFolder.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/AlphaGroup.h"
#include "world/World.h"

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The welcome screen is up and takes touches, with nothing over it.
bool Interactive() {
    auto* landing = LandingManager::Instance.Get();
    auto* waiting = WaitingManager::Instance.Get();
    if (!landing || !waiting || waiting->IsShowing() || !waiting->splashIsDone) return false;
    auto* welcome = landing->LandingCanvasGroup.Get();
    if (!welcome || !welcome->activeInHierarchy()) return false;
    auto* group = welcome->GetComponent<engine::AlphaGroup>();
    return !group || (group->alpha > 0.99f && group->blocksRaycasts);
}

// The two round trips start-up waits on before its first interactive frame, timed with the
// engine's own online-services client.
double RoundTripsMs() {
    auto client = EconomyServices::EngineClient();
    auto start = Clock::now();
    engine::Runtime runtime;
    bool done = false;
    auto run = [](EconomyServices::Client c, bool* flag) -> engine::Task<void> {
        if (c.initialize) {
            auto failure = co_await c.initialize(EconomyServices::targetEnviroment);
            (void)failure;
        }
        auto fetch = co_await c.fetchConfig(engine::Settings::RemoteConfigEnvironmentId("production"));
        (void)fetch;
        *flag = true;
    };
    auto task = run(client, &done);
    while (!done) runtime.Tick(0);
    return MsSince(start);
}

void BM_ColdStartToFirstInteractiveFrame(benchmark::State& state) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    auto content = engine::ContentFolder::FindFrom(std::filesystem::current_path());
    if (!content.empty()) engine::ContentFolder::Set(content);
    AppSettings::Declare();
    engine::Settings::ResetToDefaults();
    auto world = world::MakeWorld(world::WorldOptions{});
    world->Start();
    engine::Settings::SetWorldBaseUrl(world->BaseUrl());
    WaitingManager::splashSeconds = 0;
    auto folder = std::filesystem::temp_directory_path() / "velmor-bench-startup";
    double startMs = 0, tripsMs = 0;
    // Where the start's time goes: the scene built, its first frame, its last frame; the rest is
    // frames waiting on the network.
    double phases[3] = {0, 0, 0};
    int runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        engine::Prefs::Reload();  // the last run's writes end before its folder goes
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        engine::DataFolder::SetRoot(folder);
        engine::Prefs::Reload();
        GameData::Reset();
        AddressableManager::ResetLoads();
        LandingManager::sendBirdDown = false;
        LandingManager::gamesLoaded = false;
        EconomyServices::client = {};
        state.ResumeTiming();

        auto start = Clock::now();
        {
            engine::Runtime runtime;
            runtime.scene().SetBuilder(BuildStartupScene);
            runtime.scene().Build();
            phases[0] += MsSince(start);
            // The first frame starts every behaviour; the last one runs the configuration's
            // answer through the asset load, the version gate and the reveal.
            for (int frame = 0; !Interactive() && MsSince(start) < 10000; ++frame) {
                auto tick = Clock::now();
                runtime.Tick(1.0 / 60.0);
                if (frame == 0) phases[1] += MsSince(tick);
                if (Interactive()) phases[2] += MsSince(tick);
            }
            double ms = MsSince(start);
            if (!Interactive()) state.SkipWithError("the welcome screen never became interactive");
            state.PauseTiming();
            startMs += ms;
        }
        tripsMs += RoundTripsMs();
        ++runs;
        state.ResumeTiming();
    }
    startMs /= runs;
    tripsMs /= runs;
    state.counters["start_ms"] = startMs;
    state.counters["scene_built_ms"] = phases[0] / runs;
    state.counters["first_frame_ms"] = phases[1] / runs;
    state.counters["last_frame_ms"] = phases[2] / runs;
    state.counters["round_trips_ms"] = tripsMs;
    state.counters["start_over_round_trips"] = tripsMs > 0 ? startMs / tripsMs : 0;
    state.counters["within_twice"] = startMs <= 2 * tripsMs ? 1 : 0;
    engine::net::HttpClient::SetDefault(nullptr);
    world->Stop();
    std::filesystem::remove_all(folder);
}

}  // namespace

BENCHMARK(BM_ColdStartToFirstInteractiveFrame)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_MAIN();
