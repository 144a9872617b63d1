// The world's long reads on loopback, each next to a reference in the same run: a relation's
// 10,000 game histories against a server answering the same bytes from memory, and a page of
// previous chat messages by id in a channel of 100,000 against the same page asked by time, at
// the newest, middle and oldest anchor.
#include <httplib.h>

#include <nlohmann/json.hpp>

#include <string>

#include "FixedServer.h"
#include "Paired.h"
#include "engine/core/Log.h"
#include "world/Database.h"
#include "world/World.h"

namespace {

constexpr int kHistories = 10'000;
constexpr int kMessages = 100'000;

// A kept-alive connection spares the timed requests a new connect each, and no-delay stops small
// requests from being held back to be merged with later ones.
httplib::Client KeepAlive(int port) {
    httplib::Client c("127.0.0.1", port);
    c.set_keep_alive(true);
    c.set_tcp_nodelay(true);
    return c;
}

struct BenchWorld {
    // The order matters: the server must be started before the chat requests, and the channel must
    // exist before its messages, whose rows carry its URL.
    BenchWorld() {
        engine::Log::SetConsoleEnabled(false);
        world = world::MakeWorld({});
        port = world->Start();
        auto& db = world->db();
        {
            // One transaction for all 20,000 rows avoids a commit per insert. The braces end it
            // before the first request goes to the server.
            world::Database::Transaction tx(db);
            // Relation 1 takes the odd ids and relation 2 the even ones: i = 1 writes ids 1 and 2,
            // i = 10,000 writes 19,999 and 20,000. Games run from 1 to 40, with i = 40 wrapping
            // round to 1.
            for (int i = 1; i <= kHistories; ++i) {
                // The id and game in the document repeat the formulas of the columns inserted
                // below, so a change to one must be made in the other.
                nlohmann::json doc = {
                    {"id", 2 * i - 1},
                    {"game", i % 40 + 1},
                    {"quiz", std::to_string(i % 40 + 1)},
                    {"relation", "1"},
                    {"finished", true},
                    {"user1_answer", {{{"questionId", 1}, {"answerId", 2}, {"answerDate", "2026-12-01"}}}},
                    {"user2_answer", {{{"questionId", 1}, {"answerId", 3}, {"answerDate", "2026-12-01"}}}},
                    {"date", "2026-12-01T10:00:00Z"}};
                db.Execute(
                    "INSERT INTO histories (id, kind, game, relation, finished, doc) VALUES (?, 'game', ?, "
                    "1, 1, ?)",
                    {int64_t(2 * i - 1), int64_t(i % 40 + 1), doc.dump()});
                // Another relation's rows interleaved, as in a shared service.
                db.Execute(
                    "INSERT INTO histories (id, kind, game, relation, finished, doc) VALUES (?, 'game', 1, "
                    "2, 0, '{}')",
                    {int64_t(2 * i)});
            }
            tx.Commit();
        }
        auto c = KeepAlive(port);
        session =
            nlohmann::json::parse(c.Post("/chat/v1/connect", R"({"userId":"a"})", "application/json")->body)
                .value("sessionKey", "");
        channel =
            nlohmann::json::parse(c.Post("/chat/v1/channels", {{"Session-Key", session}},
                                         R"({"userIds":["a","b"],"isDistinct":true})", "application/json")
                                      ->body)
                .value("channelUrl", "");
        {
            world::Database::Transaction tx(db);
            // Times rise by exactly one per message, so a timestamp picks out a single message.
            // BM_PreviousMessagesById computes its time anchor from the same 1,000,000 + i.
            for (int i = 0; i < kMessages; ++i) {
                db.Execute(
                    "INSERT INTO chat_messages (channel_url, kind, sender_id, created_at, updated_at, doc) "
                    "VALUES (?, 'user', 'a', ?, 0, ?)",
                    {channel, int64_t(1'000'000 + i),
                     std::string(R"({"message":"message )") + std::to_string(i) + R"("})"});
            }
            tx.Commit();
        }
        // The database assigns the message ids, so the first is looked up. The query spans all
        // channels; adding an index to it finds the right message only while the table holds no
        // earlier ones and the ids run without gaps.
        firstMessage = db.QueryOne("SELECT MIN(id) FROM chat_messages")->Int(0);
    }
    std::unique_ptr<world::World> world;
    int port = 0;
    std::string session, channel;
    int64_t firstMessage = 0;
};

// Built on the first call and then shared by the benchmarks, so the seeding is paid once and
// before any timed loop.
BenchWorld& Shared() {
    static BenchWorld w;
    return w;
}

void BM_Histories10k(benchmark::State& state) {
    auto& w = Shared();
    auto c = KeepAlive(w.port);
    auto first = c.Get("/velmor/history/relation/1");
    // Exactly 10,000 entries also shows that relation 2's interleaved rows were left out of the
    // answer.
    if (!first || first->status != 200 || nlohmann::json::parse(first->body).size() != kHistories) {
        state.SkipWithError("history/relation failed");
        return;
    }
    // The reference serves the very bytes just received, so both sides transfer the same body and
    // the difference lies in producing it.
    bench_paired::FixedServer reference(first->body);
    auto r = KeepAlive(reference.port);
    // Once false it stays false: a single failed or differing answer in any round marks the whole
    // run as an error after the loop.
    bool same = true;
    httplib::Result ours{nullptr, httplib::Error::Success}, theirs{nullptr, httplib::Error::Success};
    bench_paired::Run(
        state, [&] { ours = c.Get("/velmor/history/relation/1"); }, [&] { theirs = r.Get("/"); },
        [&] { same = same && ours && theirs && ours->body == theirs->body; });
    if (!same) state.SkipWithError("answers differed");
    state.counters["answer_bytes"] = static_cast<double>(first->body.size());
}
// Real time is used because this thread's CPU time would leave out the waiting for the server.
BENCHMARK(BM_Histories10k)->UseRealTime()->Iterations(200);

// The same list when something was written since the last answer (here another relation's row),
// so every answer is read from the database again.
void BM_Histories10kAfterAWrite(benchmark::State& state) {
    auto& w = Shared();
    auto c = KeepAlive(w.port);
    auto first = c.Get("/velmor/history/relation/1");
    if (!first || first->status != 200) {
        state.SkipWithError("history/relation failed");
        return;
    }
    bench_paired::FixedServer reference(first->body);
    auto r = KeepAlive(reference.port);
    bool same = true;
    int64_t n = 0;
    httplib::Result ours{nullptr, httplib::Error::Success}, theirs{nullptr, httplib::Error::Success};
    bench_paired::Run(
        state, [&] { ours = c.Get("/velmor/history/relation/1"); }, [&] { theirs = r.Get("/"); },
        [&] {
            same = same && ours && theirs && ours->body == theirs->body;
            // Row 2 belongs to relation 2, so relation 1's answer must still equal the reference.
            // The game goes 2, 3, up to 40, then 1, so each write really changes the row. It comes
            // after the comparison, ready for the next request.
            w.world->db().Execute("UPDATE histories SET game = ? WHERE id = 2", {++n % 40 + 1});
        });
    if (!same) state.SkipWithError("answers differed");
}
BENCHMARK(BM_Histories10kAfterAWrite)->UseRealTime()->Iterations(200);

// Position: 0 the newest message as anchor, 50 the middle, 100 the oldest.
void BM_PreviousMessagesById(benchmark::State& state) {
    auto& w = Shared();
    auto c = KeepAlive(w.port);
    // Position 0 gives index 99,999, position 50 gives 49,999 (the division rounds down) and
    // position 100 gives 0.
    int64_t index = (kMessages - 1) * (100 - state.range(0)) / 100;
    // Both anchors name the same message, once by id and once by time: index 49,999 has the time
    // 1,049,999.
    int64_t anchor = w.firstMessage + index, ts = 1'000'000 + index;
    std::string base = "/chat/v1/channels/" + w.channel + "/messages?limit=20&inclusive=true&";
    httplib::Headers key{{"Session-Key", w.session}};
    auto byId = base + "before_id=" + std::to_string(anchor);
    auto byTime = base + "before_ts=" + std::to_string(ts);
    auto a = c.Get(byId, key), b = c.Get(byTime, key);
    // Equality is settled here, before timing, so the timed calls below need no comparison.
    if (!a || a->status != 200 || !b || a->body != b->body) {
        state.SkipWithError("the pages by id and by time differ");
        return;
    }
    bench_paired::Run(
        state, [&] { benchmark::DoNotOptimize(c.Get(byId, key)); },
        [&] { benchmark::DoNotOptimize(c.Get(byTime, key)); });
}
BENCHMARK(BM_PreviousMessagesById)->Arg(0)->Arg(50)->Arg(100)->UseRealTime()->Iterations(300);

}  // namespace

BENCHMARK_MAIN();
