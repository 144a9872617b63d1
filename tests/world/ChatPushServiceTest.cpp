/*
 * Checks the chat and push services over HTTP and through their own objects, with no shared
 * fixture: each test that needs a world makes one, and starting it gives the port to call. The
 * chat tests cover stopping the world while a poll is waiting and the refusal of bad sessions and
 * user ids. The push tests cover the reading of send times, the movable clock, and the keys shared
 * with the app's settings.
 */
#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <future>

#include "engine/settings/Settings.h"
#include "world/World.h"
#include "world/chat/ChatService.h"
#include "world/push/PushService.h"

namespace {

using nlohmann::json;

// Gives an empty key when there is no answer or the status is not 200, so callers must check it.
std::string Connect(httplib::Client& c, const std::string& user) {
    auto r = c.Post("/chat/v1/connect", json{{"userId", user}}.dump(), "application/json");
    return r && r->status == 200 ? json::parse(r->body)["sessionKey"].get<std::string>() : "";
}

TEST(ChatService, WaitingLongPollsEndPromptlyWhenTheWorldStops) {
    auto w = world::MakeWorld({});
    int port = w->Start();
    httplib::Client setup("127.0.0.1", port);
    std::string key = Connect(setup, "1");
    ASSERT_FALSE(key.empty());

    // Runs on its own thread with its own client. The read timeout of 30 s is longer than the 25 s
    // wait, so the client does not give up first. If an assertion ends the test early, the
    // future's destructor still waits for this call, before the world declared above it is
    // destroyed.
    auto poll = std::async(std::launch::async, [&] {
        httplib::Client c("127.0.0.1", port);
        c.set_read_timeout(30, 0);
        return c.Get("/chat/v1/events?since=0&wait=25", {{"Session-Key", key}});
    });
    auto* chat = w->Get<world::ChatService>();
    // The poll waits 25 s unless stopped: registering and ending each get up to 10 s.
    for (int i = 0; i < 1000 && chat->WaitingPolls() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(chat->WaitingPolls(), 1);

    auto start = std::chrono::steady_clock::now();
    w->Stop();
    auto answer = poll.get();
    // Measured after the answer has arrived, so it covers both stopping and the release of the
    // poll.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    ASSERT_TRUE(answer);
    // A poll cut short is answered like one that found nothing, with an empty list.
    EXPECT_EQ(json::parse(answer->body)["events"].size(), 0u);
}

TEST(ChatService, RefusesCallsWithoutAValidSessionAndBadUserIds) {
    auto w = world::MakeWorld({});
    int port = w->Start();
    httplib::Client c("127.0.0.1", port);
    struct Case {
        const char* what;
        int status;
        httplib::Result result;
    };
    // The requests are made while the array is filled. A missing or unknown session gives 401, a
    // bad user id 400.
    Case cases[] = {
        {"no session key", 401, c.Get("/chat/v1/users?ids=1")},
        {"unknown session key", 401, c.Get("/chat/v1/users?ids=1", {{"Session-Key", "abc"}})},
        {"user id with a path in it", 400,
         c.Post("/chat/v1/connect", R"({"userId":"../1"})", "application/json")},
        {"no user id", 400, c.Post("/chat/v1/connect", "{}", "application/json")},
    };
    for (auto& k : cases) {
        SCOPED_TRACE(k.what);
        ASSERT_TRUE(k.result);
        EXPECT_EQ(k.result->status, k.status);
        EXPECT_TRUE(json::parse(k.result->body).contains("codeName"));
    }
}

TEST(PushService, ReadsTheSendAfterTimeInTheFormTheAppWrites) {
    struct Case {
        const char* text;
        std::optional<int64_t> ms;
    };
    // The time is read as UTC: 3 June 2025 begins at 1748908800 s, and 19:15 adds 69300 s, giving
    // 1748978100 s. The whole text must match, so anything after the seconds makes it invalid.
    for (auto& k :
         {Case{"Tuesday, 03 June 2025 19:15:00", 1748978100000},
          Case{"Thursday, 01 January 1970 00:00:01", 1000}, Case{"2025-06-03 19:15:00", std::nullopt},
          Case{"Tuesday, 03 June 2025 19:15:00; DROP", std::nullopt}, Case{"", std::nullopt}}) {
        SCOPED_TRACE(k.text);
        EXPECT_EQ(world::PushService::ParseSendAfter(k.text), k.ms);
    }
}

TEST(PushService, TheAdminInterfaceMovesTheSchedulingClock) {
    world::WorldOptions options;
    options.admin = true;
    auto w = world::MakeWorld(options);
    int port = w->Start();
    httplib::Client c("127.0.0.1", port);
    auto set = c.Post("/admin/push/clock", R"({"nowMs":1000})", "application/json");
    ASSERT_TRUE(set);
    EXPECT_EQ(json::parse(set->body)["nowMs"], 1000);
    auto moved = c.Post("/admin/push/clock", R"({"advanceMs":500})", "application/json");
    // The advance counts from the time set before: 1000 + 500. The exact figure also needs the
    // clock to stand still between the calls once it has been set.
    EXPECT_EQ(json::parse(moved->body)["nowMs"], 1500);
    EXPECT_EQ(w->Get<world::PushService>()->clock().NowMs(), 1500);
}

TEST(PushService, SharesItsAppIdAndRestKeyWithTheAppsSettings) {
    auto w = world::MakeWorld({});
    w->Start();
    auto* push = w->Get<world::PushService>();
    EXPECT_EQ(push->AppId(), engine::Settings::PushAppId());
    EXPECT_EQ(push->RestKey(), engine::Settings::PushRestKey());
}

}  // namespace
