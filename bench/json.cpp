// Decoding the game catalogue: the bytes the app fetches from "game/get/all" (served by an
// in-process world from the repository's content/ catalogue, or $VELMOR_CONTENT_DIR) read into
// the app's records, against nlohmann's own parse of the same bytes into a document. Both are
// timed in every round, alternately; the counters are the medians and their ratio. A second
// benchmark asks for the catalogue through the app's REST client and times what the answer costs
// the UI thread (the record is decoded on the network thread).
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <thread>
#include <vector>

#include "app/core/ApiManager.h"
#include "app/core/VelmorClass.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/json/Json.h"
#include "engine/net/HttpClient.h"
#include "engine/settings/Settings.h"
#include "world/World.h"

namespace {

using Clock = std::chrono::steady_clock;

std::string FetchCatalogue() {
    engine::Log::SetConsoleEnabled(false);
    world::WorldOptions options;
    if (const char* dir = std::getenv("VELMOR_CONTENT_DIR"); dir && *dir) options.contentDir = dir;
    auto w = world::MakeWorld(options);
    int port = w->Start();
    httplib::Client c("127.0.0.1", port);
    auto r = c.Get("/velmor/game/get/all");
    std::string body = r && r->status == 200 ? r->body : std::string();
    w->Stop();
    return body;
}

const std::string& Catalogue() {
    static const std::string body = FetchCatalogue();
    return body;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void BM_CatalogueDecode(benchmark::State& state) {
    const std::string& body = Catalogue();
    if (body.empty()) {
        state.SkipWithError("game/get/all failed");
        return;
    }
    std::vector<double> parse, decode;
    size_t games = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        auto doc = engine::json::Value::parse(body);
        benchmark::DoNotOptimize(doc);
        auto t1 = Clock::now();
        auto read = engine::json::FromJson<std::vector<VelmorClass::Vl_Game>>(body);
        benchmark::DoNotOptimize(read);
        auto t2 = Clock::now();
        if (!read.Ok() || !read.value) {
            state.SkipWithError(read.error.c_str());
            return;
        }
        games = read.value->size();
        parse.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        decode.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
    }
    double p = Median(parse), d = Median(decode);
    state.counters["bytes"] = static_cast<double>(body.size());
    state.counters["games"] = static_cast<double>(games);
    state.counters["parse_ms"] = p;
    state.counters["decode_ms"] = d;
    state.counters["ratio"] = p > 0 ? d / p : 0;
}
BENCHMARK(BM_CatalogueDecode)->MinTime(2.0)->Unit(benchmark::kMillisecond);

constexpr auto kFramePace = std::chrono::microseconds(500);

double ThreadMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// "game/get/all" through ApiManager against an in-process world, frames stepped until the answer
// is in. The UI thread's share is its CPU time over those frames less what the same number of
// idle frames cost (measured first); the longest frame is reported too. The reference is the
// parse of the same bytes, the least the UI thread would spend reading them itself. Frames are
// paced half a millisecond apart (still far more often than a display's frames): ticking without
// a pause would count thousands of empty frames, whose spread hides the answer's own cost.
void BM_CatalogueAnswerUiThread(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    world::WorldOptions options;
    if (const char* dir = std::getenv("VELMOR_CONTENT_DIR"); dir && *dir) options.contentDir = dir;
    auto w = world::MakeWorld(options);
    w->Start();
    engine::Settings::SetWorldBaseUrl(w->BaseUrl());
    const std::string& body = Catalogue();
    std::vector<double> ui, longest, parse;
    {
        engine::Runtime runtime;
        auto& api = engine::SceneObject::Create("Api").AddComponent<ApiManager>();
        runtime.Tick(0);
        std::vector<double> idle;
        for (int i = 0; i < 2000; ++i) {
            double t = ThreadMs();
            runtime.Tick(0);
            idle.push_back(ThreadMs() - t);
            if (i % 10 == 0) std::this_thread::sleep_for(kFramePace);
        }
        const double idleFrame = Median(idle);
        size_t games = 0;
        for (auto _ : state) {
            auto task = api.GetPacks();
            double spent = 0, worst = 0;
            int frames = 0;
            while (!task.IsDone()) {
                double t = ThreadMs();
                runtime.Tick(0);
                double frame = ThreadMs() - t;
                spent += frame;
                worst = std::max(worst, frame);
                ++frames;
                if (!task.IsDone()) std::this_thread::sleep_for(kFramePace);
            }
            const auto& answer = task.Result();
            if (!answer.Success || !answer.Payload) {
                state.SkipWithError("game/get/all failed");
                break;
            }
            games = answer.Payload->size();
            ui.push_back(std::max(0.0, spent - frames * idleFrame));
            longest.push_back(worst);
            double t0 = ThreadMs();
            auto doc = engine::json::Value::parse(body);
            benchmark::DoNotOptimize(doc);
            parse.push_back(ThreadMs() - t0);
        }
        state.counters["games"] = static_cast<double>(games);
    }
    const double u = Median(ui), p = Median(parse);
    state.counters["ui_thread_ms"] = u;
    state.counters["longest_frame_ms"] = Median(longest);
    state.counters["parse_ms"] = p;
    state.counters["ui_over_parse"] = p > 0 ? u / p : 0;
    state.counters["under_0_2_ms"] = u < 0.2 ? 1 : 0;
    engine::net::HttpClient::SetDefault(nullptr);
    w->Stop();
}
BENCHMARK(BM_CatalogueAnswerUiThread)->Iterations(50)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
