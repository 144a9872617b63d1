// Requests per second of the REST service on loopback, with the seeded catalogue: "user/get"
// (one small record) and "game/get/all" (the whole game list, whose size is reported too); and
// "quizz/get/all" next to a server answering the same bytes from memory (with a checksum of the
// answer, so two builds can be shown to answer alike).
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <nlohmann/json.hpp>

#include <cstdlib>

#include "FixedServer.h"
#include "Paired.h"
#include "engine/core/Log.h"
#include "world/World.h"

namespace {

struct BenchWorld {
    BenchWorld() {
        engine::Log::SetConsoleEnabled(false);
        world::WorldOptions options;  // the repository's content/ catalogue, or $VELMOR_CONTENT_DIR
        if (const char* dir = std::getenv("VELMOR_CONTENT_DIR"); dir && *dir) options.contentDir = dir;
        world = world::MakeWorld(options);
        port = world->Start();
        httplib::Client c("127.0.0.1", port);
        auto created =
            c.Post("/velmor/user/create",
                   R"({"id":0,"name":"Bench","country":"NL","platform":"Android",)"
                   R"("email":null,"facebookId":null,"appleId":null,"active":true,)"
                   R"("data":{"myPairCode":"ABC234","relation":1,"xPoints":3},"OneSignalID":null})",
                   "application/json");
        userId = nlohmann::json::parse(created->body)["id"];
    }
    std::unique_ptr<world::World> world;
    int port = 0;
    int userId = 0;
};

BenchWorld& Shared() {
    static BenchWorld w;
    return w;
}

void BM_UserGet(benchmark::State& state) {
    auto& w = Shared();
    httplib::Client c("127.0.0.1", w.port);
    c.set_keep_alive(true);
    c.set_tcp_nodelay(true);
    std::string body = "{\"id\":" + std::to_string(w.userId) + "}";
    for (auto _ : state) {
        auto r = c.Post("/velmor/user/get", body, "application/json");
        if (!r || r->status != 200) state.SkipWithError("user/get failed");
        benchmark::DoNotOptimize(r);
    }
    state.counters["requests/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_UserGet)->UseRealTime();

void BM_GameGetAll(benchmark::State& state) {
    auto& w = Shared();
    httplib::Client c("127.0.0.1", w.port);
    c.set_keep_alive(true);
    c.set_tcp_nodelay(true);
    size_t bytes = 0, games = 0;
    for (auto _ : state) {
        auto r = c.Get("/velmor/game/get/all");
        if (!r || r->status != 200) {
            state.SkipWithError("game/get/all failed");
            break;
        }
        bytes = r->body.size();
        if (games == 0) games = nlohmann::json::parse(r->body).size();
    }
    state.counters["requests/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["answer_bytes"] = static_cast<double>(bytes);
    state.counters["games"] = static_cast<double>(games);
}
BENCHMARK(BM_GameGetAll)->UseRealTime();

void BM_QuizzGetAll(benchmark::State& state) {
    auto& w = Shared();
    httplib::Client c("127.0.0.1", w.port);
    c.set_keep_alive(true);
    c.set_tcp_nodelay(true);
    auto first = c.Get("/velmor/quizz/get/all/1");
    if (!first || first->status != 200) {
        state.SkipWithError("quizz/get/all failed");
        return;
    }
    bench_paired::FixedServer reference(first->body);
    httplib::Client r("127.0.0.1", reference.port);
    r.set_keep_alive(true);
    r.set_tcp_nodelay(true);
    bool same = true;
    bench_paired::Run(
        state, [&] { same = same && c.Get("/velmor/quizz/get/all/1")->body == reference.body; },
        [&] { benchmark::DoNotOptimize(r.Get("/")); });
    if (!same) state.SkipWithError("answers differed");
    uint32_t sum = 2166136261u;  // FNV-1a
    for (unsigned char ch : first->body) sum = (sum ^ ch) * 16777619u;
    state.counters["answer_bytes"] = static_cast<double>(first->body.size());
    state.counters["checksum"] = static_cast<double>(sum);
}
BENCHMARK(BM_QuizzGetAll)->UseRealTime()->Iterations(300);

}  // namespace

BENCHMARK_MAIN();
