/*
 * Runs push clients against the push service of a test world over local HTTP and checks both ends:
 * what a device receives and what the service records about it. The fixture takes the service from
 * the world in SetUp, Device() registers a client and waits for its subscription id, and Request()
 * builds the JSON that the tests post through that client. Replies to API calls are awaited, while
 * arrivals are polled for with WaitForOutside. The service runs on a clock of its own, which the
 * scheduling test sets and advances by hand.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <functional>
#include <mutex>
#include <thread>

#include "engine/device/Script.h"
#include "engine/push/PushClient.h"
#include "support/EngineTest.h"
#include "support/RealTime.h"
#include "support/WorldTest.h"
#include "world/push/PushService.h"

namespace {

using engine::push::PushClient;

class PushClientTest : public testing_support::WorldTest<> {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        push_ = world().Get<world::PushService>();
    }

    // The drain works through the harness, so it has to come before the base class tears down.
    void TearDown() override {
        testing_support::DrainHttp(harness());
        WorldTest::TearDown();
    }

    // Deliveries come by long-poll, which test loops do not wait for: wait in real time.
    bool WaitForOutside(const std::function<bool()>& cond) {
        return testing_support::PumpUntil(harness(), cond);
    }

    // Returns once the service has given the client its subscription id, which is why the tests
    // dereference SubscriptionId() directly. The check is an EXPECT because gtest's ASSERT macros
    // cannot be used in a function that returns a value.
    std::unique_ptr<PushClient> Device() {
        auto d = std::make_unique<PushClient>(BaseUrl() + "/push", push_->AppId());
        d->Initialize();
        EXPECT_TRUE(RunUntil([&] { return d->SubscriptionId().has_value(); }));
        return d;
    }

    // An empty sendAfter leaves the "send_after" key out altogether, and the notification then
    // goes out at once. The doubled braces matter: a list of string-keyed pairs becomes a JSON
    // object, so headings is {"en": "Ann"} and not an array.
    static nlohmann::ordered_json Request(std::vector<std::string> to, std::string sendAfter = "") {
        nlohmann::ordered_json r = {{"template_id", "chat-template"},
                                    {"headings", {{"en", "Ann"}}},
                                    {"contents", {{"en", "hello"}}},
                                    {"include_player_ids", to},
                                    {"data", {{"actionID", "123"}}}};
        if (!sendAfter.empty()) r["send_after"] = sendAfter;
        return r;
    }

    // Borrowed from the world and null until SetUp has run.
    world::PushService* push_ = nullptr;
};

TEST_F(PushClientTest, ADeviceWithPushOffGetsNothingAndTheServiceKeepsItAsSuppressed) {
    auto off = Device();
    auto on = Device();
    ASSERT_TRUE(Await(off->SetPushEnabled(false)).Ok());
    ASSERT_TRUE(Await(off->SendTag("Name", "Ann")).Ok());

    // The muted device is named first, and the delivery records are read in this same order below:
    // index 0 is the muted one, index 1 the other. Both count as recipients, hence 2.
    auto sent = Await(on->PostNotification(Request({*off->SubscriptionId(), *on->SubscriptionId()})));
    ASSERT_TRUE(sent.Ok()) << *sent.error;
    EXPECT_EQ(sent.value->recipients, 2);
    // Waiting for the other device first gives the empty inbox of the muted one some meaning: by
    // then the same notification has gone through.
    ASSERT_TRUE(WaitForOutside([&] { return !on->Received().empty(); }));
    EXPECT_EQ(on->Received()[0].contents.at("en"), "hello");
    EXPECT_TRUE(off->Received().empty());
    auto deliveries = push_->Deliveries(sent.value->id);
    ASSERT_EQ(deliveries.size(), 2u);
    EXPECT_EQ(deliveries[0].status, "suppressed");
    EXPECT_EQ(deliveries[1].status, "delivered");

    // Asks the service itself rather than the client, to show that a tag sent while push is off is
    // still stored.
    httplib::Client http("127.0.0.1", port());
    auto device = http.Get("/push/api/v1/players/" + *off->SubscriptionId());
    EXPECT_EQ(nlohmann::json::parse(device->body)["tags"]["Name"], "Ann");
}

TEST_F(PushClientTest, AScheduledNotificationArrivesAtItsTimeAndACancelNeedsTheRestKey) {
    auto device = Device();
    const std::string at = "Tuesday, 03 June 2025 19:15:00";
    auto due = world::PushService::ParseSendAfter(at);
    ASSERT_TRUE(due);
    // One minute before the due time, 19:14:00. The advances below then lead to 19:14:59, still
    // scheduled, and to 19:15:00 exactly, when it is sent.
    push_->SetNowMs(*due - 60000);

    auto scheduled = Await(device->PostNotification(Request({*device->SubscriptionId()}, at)));
    auto cancelled = Await(device->PostNotification(Request({*device->SubscriptionId()}, at)));
    ASSERT_TRUE(scheduled.Ok() && cancelled.Ok());

    // The refused attempt comes first, so the success that follows also shows that it left the
    // notification in place to be cancelled.
    auto wrongKey = Await(device->CancelNotification(cancelled.value->id, "not-the-key"));
    ASSERT_FALSE(wrongKey.Ok());
    EXPECT_NE(wrongKey.error->find("401"), std::string::npos);
    EXPECT_TRUE(Await(device->CancelNotification(cancelled.value->id, push_->RestKey())).Ok());

    push_->AdvanceMs(59000);
    EXPECT_EQ(push_->NotificationStatus(scheduled.value->id), "scheduled");
    EXPECT_TRUE(push_->Deliveries(scheduled.value->id).empty());
    push_->AdvanceMs(1000);
    EXPECT_EQ(push_->NotificationStatus(scheduled.value->id), "sent");
    ASSERT_TRUE(WaitForOutside([&] { return !device->Received().empty(); }));
    // The cancelled notification had the same due time and the same device, so exactly one arrival
    // means that it stayed away.
    ASSERT_EQ(device->Received().size(), 1u);
    EXPECT_EQ(device->Received()[0].id, scheduled.value->id);
    EXPECT_EQ(push_->NotificationStatus(cancelled.value->id), "cancelled");
    EXPECT_TRUE(push_->Deliveries(cancelled.value->id).empty());
}

TEST_F(PushClientTest, OpeningANotificationCallsBackOnAnotherThreadWithItsTemplateAndData) {
    auto device = Device();
    ASSERT_TRUE(Await(device->PostNotification(Request({*device->SubscriptionId()}))).Ok());
    ASSERT_TRUE(WaitForOutside([&] { return !device->Received().empty(); }));

    // Guards the two variables below, which the handler writes on its own thread while this one
    // polls them.
    std::mutex mutex;
    std::thread::id callbackThread;
    std::optional<engine::push::OpenedNotification> routed;
    device->SetNotificationOpenedHandler([&](const engine::push::OpenedNotification& opened) {
        std::lock_guard lock(mutex);
        callbackThread = std::this_thread::get_id();
        routed = opened;
    });
    ASSERT_TRUE(device->OpenNotification(device->Received()[0].id));
    ASSERT_TRUE(WaitForOutside([&] {
        std::lock_guard lock(mutex);
        return routed.has_value();
    }));
    // Taken only after the wait: held during it, this lock would keep the handler from ever
    // storing its result.
    std::lock_guard lock(mutex);
    EXPECT_NE(callbackThread, std::this_thread::get_id());
    EXPECT_EQ(routed->templateId, "chat-template");
    ASSERT_TRUE(routed->additionalData);
    EXPECT_EQ(routed->additionalData->at("actionID"), "123");
    EXPECT_FALSE(device->OpenNotification("no-such-notification"));
}

}  // namespace

namespace {
using engine::push::PushClient;

TEST_F(PushClientTest, ThePermissionPromptIsAnsweredByTheDeviceScriptUnlessAnAnswerIsSet) {
    using engine::device::PermissionState;
    using engine::device::Script;
    // Prompting needs no subscription, so this client is made directly and never initialised.
    PushClient client(BaseUrl() + "/push", push_->AppId());
    struct Case {
        const char* what;
        std::function<void()> before;
        bool granted;
    };
    // In order, on one phone: each prompt finds what the ones before it left.
    const Case cases[] = {
        {"the person grants it", [] { Script::QueuePermissionAnswer("notifications", PermissionState::Granted); },
         true},
        {"a granted permission stays granted", [] {}, true},
        {"denied in the phone's settings",
         [] { Script::SetPermission("notifications", PermissionState::Denied); }, false},
        {"an answer set on the client", [&] { client.SetPermissionAnswer(true); }, true},
        {"a refusal set on the client", [&] { client.SetPermissionAnswer(false); }, false},
    };
    // The fourth case follows a denial in the settings, so its true can only come from the answer
    // set on the client.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.before();
        EXPECT_EQ(Await(client.PromptForPushPermission()), c.granted);
    }
    // Every prompt counts, including the one made when permission was already granted.
    EXPECT_EQ(client.PermissionPrompts(), 5);
}

}  // namespace
