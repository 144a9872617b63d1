// Decoding the game catalogue: the bytes the app fetches from "game/get/all" (served by an
// in-process world from the repository's content/ catalogue, or $VELMOR_CONTENT_DIR) read into
// the app's records, against nlohmann's own parse of the same bytes into a document. Both are
// timed in every round, alternately; the counters are the medians and their ratio.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "app/core/VelmorClass.h"
#include "engine/core/Log.h"
#include "engine/json/Json.h"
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

}  // namespace

BENCHMARK_MAIN();
