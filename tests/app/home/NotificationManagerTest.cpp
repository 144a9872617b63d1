// Pushes to the partner and to this device, sent and cancelled against the world.
#include "support/app/home/PushScene.h"
#include "engine/core/Clock.h"

namespace {

// Sends and cancels pushes through NotificationManager and checks the request, the callback, what
// the push service stored and what was logged. Send hands over a push and runs frames until the
// callback brings an id, so an empty result means that no callback came; the failure and cancel
// tests wait for a log line instead. Settings, the default HTTP client and the push client are
// shared between cases. Since the push client picks up the HTTP client when it is made, swapping
// one calls for resetting the other.
class PushSending : public PushScene {
  protected:
    // Sends and waits until the service has the push (or `limit` passes); gives the callback's id.
    std::optional<std::string> Send(std::optional<std::string> to, const std::string& role,
                                    const std::string& title, const std::string& contents, int delay,
                                    const std::string& actionID) {
        std::optional<std::string> got;
        NotificationManager::SendNotification(
            to, AppSettings::PushTemplateId(role), title, contents, delay,
            [&got](std::string id) { got = id; }, actionID);
        // The callback arrives in a later frame, so the wait has to run frames. The limit of 5
        // also ends the wait for a push that is not sent at all.
        RunUntil([&] { return got.has_value(); }, 5);
        return got;
    }
};

}  // namespace

TEST_F(PushSending, EachSenderHandsThePushClientItsRequestAndTheCallbackGetsTheServicesId) {
    const std::string own = OwnDevice();
    // A fixed second makes send_after exact: a delay of 1 gives 19:15:01 and a delay of 0 gives
    // 19:15:00. The service's own clock is set to the same instant.
    engine::Clock::SetLocal("2025-06-03 19:15:00");
    pushService->SetNowMs(engine::Clock::UnixMillis());
    // Gives the same id as the first call, which is why %D can be filled with own for the partner
    // cases as well.
    const std::string partner = OwnDevice();  // the partner's id as this phone knows it
    struct Case {
        const char* sender;
        std::optional<std::string> to;
        const char* role;
        const char* title;
        const char* contents;
        int delay;
        const char* actionID;
        const char* request;  // as handed to the push client, %T the template id, %D the device
    };
    // An empty title or text leaves headings or contents out of the request altogether, as only
    // the chat case has them. The empty recipient of the streak reminder stands for this device.
    const Case cases[] = {
        {"pairing completed", partner, "Paired", "", "", 1, "0",
         R"({"template_id":"%T","include_player_ids":["%D"],"data":{"actionID":"0"},"send_after":"Tuesday, 03 June 2025 19:15:01"})"},
        {"game finished", partner, "OpenGame", "", "", 1, "123",
         R"({"template_id":"%T","include_player_ids":["%D"],"data":{"actionID":"123"},"send_after":"Tuesday, 03 June 2025 19:15:01"})"},
        {"chat message", partner, "Chat", "Ann", "see you at 8", 1, "0",
         R"({"template_id":"%T","headings":{"en":"Ann"},"contents":{"en":"see you at 8"},"include_player_ids":["%D"],"data":{"actionID":"0"},"send_after":"Tuesday, 03 June 2025 19:15:01"})"},
        {"streak reminder", std::string(), "StreakReminder", "", "", 0, "0",
         R"({"template_id":"%T","include_player_ids":["%D"],"data":{"actionID":"0"},"send_after":"Tuesday, 03 June 2025 19:15:00"})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sender);
        std::string expected = c.request;
        // Each request has to hold both placeholders: with one missing, find gives npos and
        // replace throws.
        expected.replace(expected.find("%T"), 2, AppSettings::PushTemplateId(c.role));
        expected.replace(expected.find("%D"), 2, own);
        // BuildRequest is given a real device id, so the empty recipient is replaced here, while
        // SendNotification below gets it as it is and resolves it. Comparing the dumped text
        // checks the order of the fields along with their values.
        EXPECT_EQ(NotificationManager::BuildRequest(c.to->empty() ? own : *c.to,
                                                    AppSettings::PushTemplateId(c.role), c.title, c.contents,
                                                    c.delay, c.actionID)
                      .dump(),
                  expected);

        auto id = Send(c.to, c.role, c.title, c.contents, c.delay, c.actionID);
        ASSERT_TRUE(id);
        const auto stored = Pushes().back();
        EXPECT_EQ(stored["id"], *id);
        EXPECT_EQ(stored["template_id"], AppSettings::PushTemplateId(c.role));
        EXPECT_EQ(stored["include_player_ids"], nlohmann::json::array({own}));
        EXPECT_EQ(stored["data"], nlohmann::json({{"actionID", c.actionID}}));
        // The service keeps the time in parsed form, so the expected text goes through the same
        // parser before the comparison.
        EXPECT_EQ(stored["send_after"],
                  *world::PushService::ParseSendAfter(
                      nlohmann::json::parse(expected)["send_after"].get<std::string>()));
        EXPECT_EQ(log().Count("Notification sent successfully: "), 1);
        // The device's subscription id shows only in debug lines.
        EXPECT_EQ(log().Count("Sending push notification with userId: " + own, engine::LogLevel::Debug), 1);
        for (const auto& line : log().Lines()) {
            if (line.level != engine::LogLevel::Debug) {
                EXPECT_EQ(line.text.find(own), std::string::npos) << line.text;
            }
        }
        // The counts of exactly 1 above hold per case only if the lines of the case before are
        // gone.
        log().Clear();
    }
}

TEST_F(PushSending, AnAbsentRecipientSendsNothingEvenWithASubscription) {
    OwnDevice();
    // An absent recipient differs from an empty one: empty means this device, absent means nobody,
    // even though this device has a subscription that could be used.
    EXPECT_FALSE(Send(std::nullopt, "Chat", "Ann", "hi", 1, "0"));
    EXPECT_EQ(log().Count("!!!!! trying to send notification and the userId is null !!!!!"), 1);
    EXPECT_TRUE(Pushes().empty());
}

TEST_F(PushSending, AFailureNoAnswerOrBadJsonNeverCallsBack) {
    OwnDevice();
    struct Case {
        const char* name;
        std::optional<world::Fault::Kind> fault;  // at the world's push service
        std::optional<std::string> answer;        // else a push service that answers this with 200
        bool reachable;
        const char* logged;
    };
    const Case cases[] = {
        {"refused", world::Fault::Kind::Fail, std::nullopt, true,
         "An error occurred while sending the notification: "},
        {"garbage", world::Fault::Kind::Garbage, std::nullopt, true,
         "An error occurred while sending the notification: "},
        {"no service", std::nullopt, std::nullopt, false,
         "An error occurred while sending the notification: "},
        {"no answer", std::nullopt, "{}", true,
         "Error! sending notification, userId: someone, templateId: t"},
        {"an id that is an object", std::nullopt, R"({"id":{"n":7},"recipients":1})", true,
         "Failed to deserialize JSON: "},
        {"recipients that are text", std::nullopt, R"({"id":"n1","recipients":"one"})", true,
         "Failed to deserialize JSON: "},
        {"no id", std::nullopt, R"({"recipients":1})", true, "Failed to deserialize JSON: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log().Clear();
        std::shared_ptr<engine::net::ScriptedHttpClient> scripted;
        // A case sets up one source of failure: a fault in the world's service, an address without
        // a service, or a scripted answer with status 200. The last branch reads c.answer, so a
        // reachable case without a fault has to have one.
        if (c.fault) {
            world().InjectFault("/push/api/v1/notifications", world::Fault{*c.fault, 1});
        } else if (!c.reachable) {
            engine::Settings::Override("push.baseUrl", "http://127.0.0.1:1/push");
        } else {
            // The push client takes the default HTTP client when it is made.
            scripted = std::make_shared<engine::net::ScriptedHttpClient>();
            scripted->Always(engine::net::HttpMethod::Post, "/api/v1/notifications",
                             engine::net::HttpResult::Answer(200, *c.answer));
            // The order matters: the reset comes after the new default is in place, so that the
            // next push client is made with the scripted one.
            engine::net::HttpClient::SetDefault(scripted);
            OnlineClients::ResetPush();
        }
        bool called = false;
        NotificationManager::SendNotification(
            std::string("someone"), "t", "", "", 1, [&called](std::string) { called = true; }, "0");
        // With no callback to wait for, the expected log line marks the end of the attempt. The
        // extra 0.1 s then gives a late callback the chance to show itself.
        ASSERT_TRUE(RunUntil([&] { return log().Contains(c.logged); }));
        RunFor(0.1);
        EXPECT_FALSE(called);
        EXPECT_FALSE(log().Contains("Notification send!"));
        // Success is logged only for an answer with something in it.
        EXPECT_EQ(log().Contains("Notification sent successfully: "), c.answer && *c.answer != "{}");
        if (scripted) {
            // Puts the usual client back, again before the reset, so that the scripted answer does
            // not reach into the next case.
            engine::net::HttpClient::SetDefault(nullptr);
            OnlineClients::ResetPush();
        }
    }
}

TEST_F(PushSending, ACancelCarriesTheRestKeyAndNeverLogsIt) {
    OwnDevice();
    pushService->SetNowMs(engine::Clock::UnixMillis());
    // A delay of 3600 seconds keeps both pushes an hour away, so they are still waiting when the
    // cancels arrive.
    auto first = Send(std::string(), "StreakReminder", "", "", 3600, "0");
    auto second = Send(std::string(), "StreakReminder", "", "", 3600, "0");
    ASSERT_TRUE(first && second);

    // The absent first argument does not stop a cancel: the notification id alone decides whether
    // a request goes out.
    NotificationManager::CancelNotification(std::nullopt, *first);
    ASSERT_TRUE(RunUntil([&] { return log().Contains("Canceled notification " + *first + " successfuly"); }));
    EXPECT_EQ(pushService->NotificationStatus(*first), "cancelled");

    // With a wrong key the service turns the cancel down, and the second push has to stay
    // scheduled.
    engine::Settings::Override("push.restKey", "not-the-key");
    NotificationManager::CancelNotification(std::nullopt, *second);
    ASSERT_TRUE(RunUntil([&] { return log().Contains("Error cancel notif with id: " + *second); }));
    EXPECT_EQ(pushService->NotificationStatus(*second), "scheduled");
    // Looks through lines of every level, debug included, for the real key as well as the wrong
    // one.
    for (const auto& line : log().Lines()) {
        EXPECT_EQ(line.text.find(pushService->RestKey()), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find("not-the-key"), std::string::npos) << line.text;
    }
}

TEST_F(PushSending, CancellingAnEmptyIdSendsNoRequest) {
    auto scripted = std::make_shared<engine::net::ScriptedHttpClient>();
    engine::net::HttpClient::SetDefault(scripted);
    NotificationManager::CancelNotification(std::string(), std::string());
    NotificationManager::CancelNotification(std::string(), std::nullopt);
    // Half a second of frames gives a request that was wrongly started the time to be recorded.
    RunFor(0.5);
    EXPECT_TRUE(scripted->Requests().empty());
    // The counter-check: a real id does reach the scripted client, so the empty list above comes
    // from the missing ids and not from a client that was never asked.
    NotificationManager::CancelNotification(std::string(), std::string("abc"));
    RunFor(0.5);
    EXPECT_EQ(scripted->RequestsTo("/api/v1/notifications/abc").size(), 1u);
    engine::net::HttpClient::SetDefault(nullptr);
}
