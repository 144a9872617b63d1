// Requests per second of the REST service on loopback, with the seeded catalogue: "user/get"
// (one small record) from one client, and from 8 clients at once next to a server answering the
// same bytes from memory; "game/get/all" (the whole game list, whose size is reported too); and
// "quizz/get/all" next to a server answering the same bytes from memory (with a checksum of the
// answer, so two builds can be shown to answer alike).
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "FixedServer.h"
#include "Paired.h"
#include "engine/core/Log.h"
#include "world/Database.h"
#include "world/World.h"

namespace {

// The repository's content/ catalogue, or $VELMOR_CONTENT_DIR.
world::WorldOptions Options() {
    world::WorldOptions options;
    if (const char* dir = std::getenv("VELMOR_CONTENT_DIR"); dir && *dir) options.contentDir = dir;
    return options;
}

struct BenchWorld {
    BenchWorld() {
        engine::Log::SetConsoleEnabled(false);
        world = world::MakeWorld(Options());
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

// Requests per second of `clients` kept-alive clients, each posting `body` to `path` one request
// after the other for `seconds`; false in `same` when an answer is not `expected`.
double Throughput(int port, const std::string& path, const std::string& body, const std::string& expected,
                  int clients, double seconds, std::atomic<bool>& same) {
    std::atomic<long> done{0};
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int i = 0; i < clients; ++i) {
        threads.emplace_back([&] {
            httplib::Client c("127.0.0.1", port);
            c.set_keep_alive(true);
            c.set_tcp_nodelay(true);
            c.Post(path, body, "application/json");  // connected before the clock starts
            while (!go) std::this_thread::yield();
            auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
            long n = 0;
            while (std::chrono::steady_clock::now() < end) {
                auto r = c.Post(path, body, "application/json");
                if (!r || r->body != expected) same = false;
                ++n;
            }
            done += n;
        });
    }
    go = true;
    for (auto& t : threads) t.join();
    return static_cast<double>(done) / seconds;
}

// "user/get" from 8 clients at once, against a server answering the same bytes from memory, in
// alternate rounds so a loaded machine slows both alike.
void BM_UserGet8Clients(benchmark::State& state) {
    auto& w = Shared();
    std::string body = "{\"id\":" + std::to_string(w.userId) + "}";
    httplib::Client c("127.0.0.1", w.port);
    auto first = c.Post("/velmor/user/get", body, "application/json");
    if (!first || first->status != 200) {
        state.SkipWithError("user/get failed");
        return;
    }
    bench_paired::FixedServer reference(first->body);
    std::atomic<bool> same{true};
    std::vector<double> ours, ref;
    for (auto _ : state) {
        ours.push_back(Throughput(w.port, "/velmor/user/get", body, first->body, 8, 0.25, same));
        ref.push_back(Throughput(reference.port, "/", body, first->body, 8, 0.25, same));
    }
    if (!same) state.SkipWithError("answers differed");
    double o = bench_paired::Median(ours), r = bench_paired::Median(ref);
    state.counters["ours_rps"] = o;
    state.counters["ref_rps"] = r;
    state.counters["ratio"] = r > 0 ? o / r : 0;
}
BENCHMARK(BM_UserGet8Clients)->UseRealTime()->Iterations(8);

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

// A world whose game catalogue is the seeded one repeated `times` times (copies under new ids,
// in the same topics), for the topic list's growth with the catalogue.
struct ScaledWorld {
    explicit ScaledWorld(int times) {
        world = world::MakeWorld(Options());
        port = world->Start();
        auto& db = world->db();
        world::Database::Transaction tx(db);
        for (int64_t k = 1; k < times; ++k) {
            db.Execute(
                "INSERT INTO games (id, seq, sub_category, type, doc) SELECT id + ?1, seq + ?1, sub_category, "
                "type, json_set(doc, '$.id', id + ?1) FROM games WHERE id < ?2",
                {k * 100000, int64_t{100000}});
        }
        tx.Commit();
    }
    std::unique_ptr<world::World> world;
    int port = 0;
};

// Arg: how many times the seeded catalogue is repeated.
void BM_QuizzGetAll(benchmark::State& state) {
    Shared();  // the console log is off
    ScaledWorld w(static_cast<int>(state.range(0)));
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
    httplib::Result ours{nullptr, httplib::Error::Success}, theirs{nullptr, httplib::Error::Success};
    bench_paired::Run(
        state, [&] { ours = c.Get("/velmor/quizz/get/all/1"); }, [&] { theirs = r.Get("/"); },
        [&] { same = same && ours && theirs && ours->body == theirs->body; });
    if (!same) state.SkipWithError("answers differed");
    uint32_t sum = 2166136261u;  // FNV-1a
    for (unsigned char ch : first->body) sum = (sum ^ ch) * 16777619u;
    state.counters["answer_bytes"] = static_cast<double>(first->body.size());
    state.counters["checksum"] = static_cast<double>(sum);
}
BENCHMARK(BM_QuizzGetAll)->Arg(1)->Arg(10)->UseRealTime()->Iterations(300);

}  // namespace

BENCHMARK_MAIN();
