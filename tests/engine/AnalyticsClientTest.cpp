/*
 * Checks that the analytics queue stays bounded by losing its oldest events, both while recording
 * and after a failed send. A scripted HTTP client plays the server: the test queues an answer, a
 * flush uses it, and the stored request shows which events were sent.
 */
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/net/ScriptedHttpClient.h"
#include "engine/services/AnalyticsClient.h"
#include "support/EngineTest.h"

using namespace engine;
using namespace engine::net;
using engine::services::AnalyticsClient;

namespace {

class AnalyticsClientTest : public testing_support::EngineTest {
  protected:
    // The names of the events a batch carried, in order.
    static std::vector<std::string> Names(const HttpRequest& batch) {
        auto body = nlohmann::json::parse(std::string(batch.body.begin(), batch.body.end()));
        std::vector<std::string> names;
        for (const auto& e : body["events"]) names.push_back(e["name"]);
        return names;
    }
    std::shared_ptr<ScriptedHttpClient> http = std::make_shared<ScriptedHttpClient>();
};

TEST_F(AnalyticsClientTest, AFullQueueDropsTheOldestEventsAndCountsThem) {
    const size_t max = AnalyticsClient::kMaxQueued;
    AnalyticsClient analytics("http://w/analytics", http);
    // Events e0 to e(max+2) are recorded, so e0, e1 and e2 fall out and e3 becomes the oldest.
    for (size_t i = 0; i < max + 3; ++i) analytics.Record("e" + std::to_string(i), {});
    EXPECT_EQ(analytics.queued(), max);
    EXPECT_EQ(analytics.dropped(), 3u);

    // A failed send puts its batch back before what was recorded meanwhile, and the bound holds.
    analytics.Start();
    http->Queue(HttpMethod::Post, "/events", HttpResult::Answer(503, ""));
    auto failed = analytics.Flush();
    analytics.Record("late0", {});
    analytics.Record("late1", {});
    EXPECT_FALSE(Await(failed).status.ok);
    EXPECT_EQ(analytics.queued(), max);
    // The returned batch and the two late events make max + 2, so e3 and e4 go too: 3 + 2 = 5.
    EXPECT_EQ(analytics.dropped(), 5u);

    http->Queue(HttpMethod::Post, "/events", HttpResult::Answer(200, "{}"));
    EXPECT_EQ(Await(analytics.Flush()).sent, max);
    auto names = Names(http->Requests().back());
    ASSERT_EQ(names.size(), max);
    EXPECT_EQ(names.front(), "e5");
    // With e5 at index 0, index i holds e(i+5), which puts the last early event at max - 3.
    EXPECT_EQ(names[max - 3], "e" + std::to_string(max + 2));
    EXPECT_EQ(names[max - 2], "late0");
    EXPECT_EQ(names.back(), "late1");
    EXPECT_EQ(analytics.queued(), 0u);
}

}  // namespace
