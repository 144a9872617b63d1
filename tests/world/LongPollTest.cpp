// Long-polls of chat and push: capped per service, one per session (a newer poll ends the older
// at once), ended by a disconnect, and never holding the workers short requests need.
#include <gtest/gtest.h>
#include <httplib.h>

#include <future>
#include <memory>
#include <vector>

#include "RawClient.h"
#include "RestTestSupport.h"
#include "engine/chat/ChatClient.h"
#include "support/EngineTest.h"
#include "support/RealTime.h"
#include "world/chat/ChatService.h"
#include "world/push/PushService.h"

namespace {

using rest_test::Json;
using Clock = std::chrono::steady_clock;

// A long-poll under way. The future comes from std::async, so destroying it waits for the request
// to end; a test must therefore have its polls ended before it leaves. The start time shows
// whether an answer came early or after the full wait.
struct Poll {
    std::future<httplib::Result> answer;
    Clock::time_point started;
};

class LongPollTest : public rest_test::WorldTest {
  protected:
    world::ChatService& chat() { return *world().Get<world::ChatService>(); }
    world::PushService& push() { return *world().Get<world::PushService>(); }
    // Gives an empty key when the answer has none, so a failed connect shows up later as a poll
    // that is never counted as waiting.
    std::string Connect(const std::string& user) {
        return api().Post("/chat/v1/connect", {{"userId", user}}).body.value("sessionKey", "");
    }
    std::string Device() { return api().Post("/push/api/v1/players", {{"app_id", push().AppId()}}).body.value("id", ""); }

    // Sends the request on its own thread and returns at once. That the client has started does
    // not mean the service holds the poll yet, so tests call Waiting before they rely on it.
    Poll Start(std::string path, httplib::Headers headers = {}) {
        // A local copy lets the lambda capture the number instead of the fixture.
        int port = this->port();
        return {std::async(std::launch::async,
                           [port, path, headers] {
                               httplib::Client c("127.0.0.1", port);
                               // Must be longer than the 25 seconds asked for in the poll, or the
                               // client would give up before the service answers.
                               c.set_read_timeout(40, 0);
                               return c.Get(path.c_str(), headers);
                           }),
                Clock::now()};
    }
    Poll ChatPoll(const std::string& key) { return Start("/chat/v1/events?wait=25", {{"Session-Key", key}}); }
    Poll PushPoll(const std::string& device) {
        return Start("/push/api/v1/players/" + device + "/notifications?wait=25");
    }
    // Waits (up to 10 s) until `count` polls wait in each service.
    bool Waiting(int chatPolls, int pushPolls) {
        // 1000 rounds of 10 ms make the 10 seconds. The counts must match exactly, so a poll too
        // many also keeps this false.
        for (int i = 0; i < 1000; ++i) {
            if (chat().WaitingPolls() == chatPolls && PushWaiting() == pushPolls) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    int PushWaiting() { return push().WaitingPolls(); }
};

TEST_F(LongPollTest, EachServiceTurnsAwayPollsBeyondItsCapWhileShortRequestsAreServed) {
    std::vector<Poll> polls;
    // Each poll gets its own user and session, since a second poll of one session would end the
    // first and the cap would never be reached.
    for (int i = 0; i < world::ChatService::kMaxWaitingPolls; ++i) polls.push_back(ChatPoll(Connect("u" + std::to_string(i))));
    for (int i = 0; i < world::PushService::kMaxWaitingPolls; ++i) polls.push_back(PushPoll(Device()));
    ASSERT_TRUE(Waiting(world::ChatService::kMaxWaitingPolls, world::PushService::kMaxWaitingPolls));

    // Measured while both services are full, so a long-poll that occupied a worker would show up
    // as a slow answer here.
    auto ms = world_test::FreshRequestMs(port());
    EXPECT_GE(ms, 0);
    EXPECT_LT(ms, 1000);
    struct Case {
        const char* what;
        Poll poll;
        // The two services report errors in different forms; this is a key found only in the form
        // the case expects.
        const char* shapeKey;
    };
    // Both services are at their cap, so these polls must be turned away. Each uses a new session,
    // which keeps it from replacing a waiting one.
    Case beyond[] = {{"chat", ChatPoll(Connect("one-more")), "codeName"}, {"push", PushPoll(Device()), "errors"}};
    for (auto& k : beyond) {
        SCOPED_TRACE(k.what);
        auto r = k.poll.answer.get();
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 503);
        EXPECT_TRUE(Json::parse(r->body).contains(k.shapeKey));
    }
    // Stopping the world must end the held polls with an answer rather than a broken connection,
    // so each result below has to hold a response.
    world().Stop();
    for (auto& p : polls) EXPECT_TRUE(p.answer.get());
}

TEST_F(LongPollTest, ANewerPollOfTheSameSessionEndsTheOlderAtOnce) {
    std::string key = Connect("a");
    std::string device = Device();
    struct Case {
        const char* what;
        // Called twice per case to start two polls of the same session; the two numbers are the
        // waiting polls expected in each service.
        std::function<Poll()> poll;
        int chat, push;
    };
    for (auto& k : {Case{"chat", [&] { return ChatPoll(key); }, 1, 0},
                    Case{"push", [&] { return PushPoll(device); }, 0, 1}}) {
        SCOPED_TRACE(k.what);
        auto older = k.poll();
        ASSERT_TRUE(Waiting(k.chat, k.push));
        auto newer = k.poll();
        auto r = older.answer.get();
        // The poll asked for 25 seconds, so an answer within 10 shows that the newer poll ended it
        // and not its own time limit.
        EXPECT_LT(Clock::now() - older.started, std::chrono::seconds(10));
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 200);
        ASSERT_TRUE(Waiting(k.chat, k.push));  // the newer one still waits, alone
        // Ends the newer poll by a different event in each service: the chat session is
        // disconnected, while the push device is sent a notification.
        if (k.chat) {
            api().client().Delete("/chat/v1/sessions/current", {{"Session-Key", key}});
        } else {
            push().AddTemplate("t", "h", "c");
            api().Post("/push/api/v1/notifications",
                       {{"app_id", push().AppId()}, {"template_id", "t"}, {"include_player_ids", {device}}});
        }
        ASSERT_TRUE(newer.answer.get());
        EXPECT_LT(Clock::now() - newer.started, std::chrono::seconds(10));
    }
}

class LongPollClientTest : public testing_support::EngineTest {};

TEST_F(LongPollClientTest, AChatClientTurnedAwayByAFullServiceRetriesAndGetsItsEvents) {
    // This test runs on the engine fixture, so it starts a world of its own and reaches the
    // service both directly and over HTTP.
    world::WorldOptions options;
    auto w = world::MakeWorld(options);
    int port = w->Start();
    auto* chat = w->Get<world::ChatService>();
    httplib::Client setup("127.0.0.1", port);
    std::vector<std::string> keys;
    std::vector<std::future<httplib::Result>> held;
    for (int i = 0; i < world::ChatService::kMaxWaitingPolls; ++i) {
        auto r = setup.Post("/chat/v1/connect", Json{{"userId", "h" + std::to_string(i)}}.dump(), "application/json");
        keys.push_back(Json::parse(r->body)["sessionKey"]);
        // The key is copied into the lambda because keys grows in later rounds and may move its
        // strings while the request still runs.
        held.push_back(std::async(std::launch::async, [port, key = keys.back()] {
            httplib::Client c("127.0.0.1", port);
            c.set_read_timeout(40, 0);
            return c.Get("/chat/v1/events?wait=25", {{"Session-Key", key}});
        }));
    }
    for (int i = 0; i < 1000 && chat->WaitingPolls() < world::ChatService::kMaxWaitingPolls; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Every slot must be taken before the client connects, or its first poll would be accepted and
    // nothing would be retried.
    ASSERT_EQ(chat->WaitingPolls(), world::ChatService::kMaxWaitingPolls);

    engine::chat::ChatClient client(w->BaseUrl() + "/chat");
    std::vector<std::string> received;
    client.AddChannelHandler("test", {[&](const std::string&, const engine::chat::ChatMessage& m) {
                                          received.push_back(m.message);
                                      },
                                      {}});
    auto me = client.Connect("me");
    ASSERT_TRUE(RunUntil([&] { return me.IsDone(); }));
    ASSERT_TRUE(me.Result().Ok());
    // Its poll is turned away while the others hold every slot; they then end.
    ASSERT_TRUE(testing_support::PumpUntil(harness(), [&] { return chat->RefusedPolls() > 0; }));
    // Disconnecting the sessions ends their polls and frees the slots. The loop after it waits for
    // each answer, so the message is sent only once the service has room again.
    for (auto& k : keys) setup.Delete("/chat/v1/sessions/current", {{"Session-Key", k}});
    for (auto& h : held) h.get();

    // The message comes from another user after the refusal, so it can reach the client only
    // through a poll that was tried again.
    auto sender = setup.Post("/chat/v1/connect", R"({"userId":"other"})", "application/json");
    std::string otherKey = Json::parse(sender->body)["sessionKey"];
    auto channel = setup.Post("/chat/v1/channels", {{"Session-Key", otherKey}}, R"({"userIds":["me"]})",
                              "application/json");
    std::string url = Json::parse(channel->body)["channelUrl"];
    setup.Post("/chat/v1/channels/" + url + "/messages", {{"Session-Key", otherKey}}, R"({"message":"after"})",
               "application/json");
    EXPECT_TRUE(testing_support::PumpUntil(harness(), [&] { return !received.empty(); }));
    // Exactly one: the retry must neither lose the message nor deliver it twice.
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0], "after");
    auto bye = client.Disconnect();
    RunUntil([&] { return bye.IsDone(); });
    // Lets the requests still under way finish before the client and the world go out of scope.
    testing_support::DrainHttp(harness());
}

}  // namespace
