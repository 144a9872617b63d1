// A bounded soak on loopback: floods and slow clients run together against one world while a
// normal client's requests are timed. Every loop is bounded in count and in time.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "RawClient.h"
#include "RestTestSupport.h"
#include "world/chat/ChatService.h"
#include "world/push/PushService.h"

namespace {

using rest_test::Json;
using world_test::RawClient;
using Clock = std::chrono::steady_clock;

constexpr auto kSoak = std::chrono::seconds(4);

class WorldSoakTest : public rest_test::WorldTest {
  protected:
    // Runs `step` until the soak ends or `maxRounds` rounds have run.
    void Flood(int maxRounds, std::function<void()> step) {
        // The step is moved into the thread, but what it captured by reference is still the
        // test's, so those locals must outlive the join in Finish. The stop conditions are looked
        // at between steps only: a request under way runs to its end first.
        threads_.emplace_back([this, maxRounds, step = std::move(step)] {
            for (int i = 0; i < maxRounds && !stop_ && Clock::now() < end_; ++i) step();
        });
    }
    void Finish() {
        // Set before the joins, so that no flood starts another round while the first threads are
        // being waited for. Every thread has to be joined before threads_ goes, since destroying a
        // joinable std::thread ends the program.
        stop_ = true;
        for (auto& t : threads_) t.join();
    }
    httplib::Client Client() {
        httplib::Client c("127.0.0.1", port());
        c.set_read_timeout(10, 0);
        return c;
    }

    std::atomic<bool> stop_{false};
    // Fixed when the fixture is built, so whatever setup and the pollers' connects take comes out
    // of the same four seconds.
    Clock::time_point end_ = Clock::now() + kSoak;
    std::vector<std::thread> threads_;
};

TEST_F(WorldSoakTest, ANormalClientIsAnsweredWithinASecondWhileFloodsAndSlowClientsRun) {
    auto* push = world().Get<world::PushService>();
    // One MiB of a single repeated character shrinks to very little when compressed, so a small
    // request stands for a large body.
    std::string zeros(1024 * 1024, '0');
    std::string ranges = "bytes=0-";
    // With the first range this asks for the whole answer 201 times over.
    for (int i = 0; i < 200; ++i) ranges += ",0-";
    std::string headerFlood = "GET /ping HTTP/1.1\r\n";
    // About 29 KB of header lines with no blank line after them, so the head is never complete
    // however often it is sent.
    for (int i = 0; i < 2000; ++i) headerFlood += "X-Flood: " + std::to_string(i) + "\r\n";
    std::atomic<int> refused{0};

    Flood(400, [&] {  // compressed bombs
        auto c = Client();
        c.set_compress(true);
        // A dropped connection gives an empty result, so only a refusal that was really answered
        // is counted.
        if (auto r = c.Post("/velmor/user/get", R"({"pad":")" + zeros + "\"}", "application/json"); r && r->status == 415)
            ++refused;
    });
    Flood(400, [&] {  // overlapping ranges on an API answer
        auto c = Client();
        c.Get("/velmor/game/get/all", {{"Range", ranges}});
    });
    Flood(400, [&] {  // endless heads
        RawClient raw(port());
        for (int i = 0; i < 20 && raw.Send(headerFlood); ++i) {
        }
    });
    Flood(400, [&] {  // bodies over the limit
        auto c = Client();
        c.Post("/velmor/user/get", std::string(3 * 1024 * 1024, ' '), "application/json");
    });
    threads_.emplace_back([&] {  // slow heads and idle connections, held for the whole soak
        std::vector<std::unique_ptr<RawClient>> slow, idle;
        for (int i = 0; i < 64; ++i) {
            slow.push_back(std::make_unique<RawClient>(port()));
            slow.back()->Send("GET /ping HTTP/1.1\r\n");
        }
        for (int i = 0; i < 300; ++i) idle.push_back(std::make_unique<RawClient>(port()));
        // A hundred rounds of 100 ms would take ten seconds, so it is the clock or stop_ that ends
        // this loop. Each round adds one header line to all 64 open heads and never the closing
        // blank line; the idle connections send nothing and just stay open until the vectors go.
        for (int round = 0; round < 100 && !stop_ && Clock::now() < end_; ++round) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            for (auto& s : slow) s->Send("X-Slow: 1\r\n");
        }
    });
    for (int i = 0; i < 30; ++i) {  // more long-polls than either service takes
        std::string user = "poller" + std::to_string(i);
        auto key = Json::parse(Client().Post("/chat/v1/connect", Json{{"userId", user}}.dump(), "application/json")->body)
                       .value("sessionKey", "");
        auto device =
            Json::parse(Client().Post("/push/api/v1/players", Json{{"app_id", push->AppId()}}.dump(), "application/json")->body)
                .value("id", "");
        // The key and the device id are captured by value because they die with this pass of the
        // loop while the flood threads go on using them.
        Flood(100, [this, key] { Client().Get("/chat/v1/events?wait=1", {{"Session-Key", key}}); });
        Flood(100, [this, device] { Client().Get("/push/api/v1/players/" + device + "/notifications?wait=1"); });
    }

    // The normal client: an account written and read back, a chat message, a ping.
    auto c = Client();
    auto key = Json::parse(c.Post("/chat/v1/connect", R"({"userId":"normal"})", "application/json")->body)["sessionKey"]
                   .get<std::string>();
    auto channel = c.Post("/chat/v1/channels", {{"Session-Key", key}}, R"({"userIds":["partner"]})", "application/json");
    std::string url = Json::parse(channel->body)["channelUrl"];
    int64_t slowestMs = 0;
    int rounds = 0, failures = 0;
    // Counts a call that returns false as a failure and keeps the longest duration seen, whether
    // the call succeeded or not.
    auto timed = [&](const std::function<bool()>& call) {
        auto start = Clock::now();
        if (!call()) ++failures;
        slowestMs = std::max<int64_t>(
            slowestMs, std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
    };
    // The pauses alone would make 300 rounds last six seconds, so the end of the soak normally
    // decides how many are run.
    for (; rounds < 300 && Clock::now() < end_; ++rounds) {
        auto created = api().Post(V("user/create"), rest_test::NewUser("n" + std::to_string(rounds)));
        timed([&] { return created.status == 200; });
        timed([&] { return api().Post(V("user/get"), {{"id", created.body["id"]}}).body == created.body; });
        timed([&] {
            auto r = c.Post("/chat/v1/channels/" + url + "/messages", {{"Session-Key", key}}, R"({"message":"hi"})",
                            "application/json");
            return r && r->status == 200;
        });
        timed([&] { return api().Get("/ping").status == 200; });
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Joins the floods before the checks, so refused has its final value and no thread still
    // refers to the locals above.
    Finish();
    RecordProperty("rounds", rounds);
    RecordProperty("slowestMs", static_cast<int>(slowestMs));
    // Guards against a run so starved that the other checks would pass on hardly any requests.
    EXPECT_GT(rounds, 10);
    EXPECT_EQ(failures, 0);
    EXPECT_LT(slowestMs, 1000);
    EXPECT_GT(refused.load(), 0);
    // The normal client posts one message a round and the floods post none, so a lost or doubled
    // message shows up as a difference here.
    EXPECT_EQ(world().Get<world::ChatService>()->MessageCount(), rounds);
}

}  // namespace
