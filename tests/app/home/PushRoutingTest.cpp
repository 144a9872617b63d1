// Push set-up (the subscription id into the account) and the routing of a tapped push.
#include <thread>

#include "support/app/home/PushScene.h"
#include "app/chat/ChatManager.h"
#include "engine/automation/Runner.h"
#include "engine/core/Clock.h"
#include "engine/ui/AlphaGroup.h"

namespace {

// Follows the push subscription id into the account, and a tapped push to the page, game or report
// it leads to. Most routing tests put a couple into GameData, call Open with a template id and
// optional data, and then read the page, the overlay, the log and the analytics events. The last
// two tests go through the push library instead, with a push that is really sent and received. The
// opened handler runs on another thread, so its effects are checked after a frame has run on the
// test's own thread.
class PushRouting : public PushScene {
  protected:
    void PairWithPartner() {
        GameData::myUser = VelmorClass::User{};
        GameData::myUser->id = 1;
        GameData::myUser->data = VelmorClass::UserData{};
        GameData::myUser->data->partnerId = 2;
        GameData::myPartner = VelmorClass::User{};
        GameData::myPartner->id = 2;
    }
    // A person taps a push: the library calls the handler on a thread of its own.
    void Open(std::optional<std::string> templateId, std::optional<std::map<std::string, std::string>> data) {
        engine::push::OpenedNotification opened{"n1", std::move(templateId), std::move(data)};
        std::thread library([opened] { LandingManager::onNotificationOpened(opened); });
        // The join comes before the step, so the handler has returned and whatever it left for the
        // UI thread can run in that frame. Without it the step might run first and the checks
        // would look too early.
        library.join();
        Step();
    }
    bool OverlayShown() const { return waiting->IsShowing(); }
};

}  // namespace

TEST_F(PushRouting, TheSubscriptionIdReachesTheUserBeingBuiltThenTheAccountThenTheService) {
    landing->user = VelmorClass::User{};
    landing->InitialOneSignal();
    ASSERT_TRUE(RunUntil([&] { return landing->oneSignalIsUp; }));
    const std::string device = OwnDevice();
    ASSERT_TRUE(landing->user.data);
    EXPECT_EQ(landing->user.data->oneSignalId.value_or(""), device);
    EXPECT_EQ(log().Count("OneSignal Init! and userId: " + device, engine::LogLevel::Debug), 1);
    // The device id may appear in the log at debug level but not at info level, hence the two
    // counts with different levels.
    EXPECT_EQ(log().Count(device, engine::LogLevel::Info), 0);
    // There is no account yet, so half a second may pass without a database update being logged.
    // Once myUser is set below, the same message must come without another call to
    // InitialOneSignal.
    RunFor(0.5);
    EXPECT_FALSE(log().Contains("OneSignal user id updated! in database."));

    // The account appears later (a new install creates it after the set-up has the id).
    VelmorClass::User account;
    account.name = "Ann";
    account.data = VelmorClass::UserData{};
    auto created = Await(api->CreateUser(account));
    ASSERT_TRUE(created.Payload);
    GameData::myUser = created.Payload;
    ASSERT_TRUE(RunUntil([&] { return log().Contains("OneSignal user id updated! in database."); }));
    EXPECT_EQ(GameData::myUser->data->oneSignalId.value_or(""), device);
    // The user is fetched again so that this checks what the service has stored, and not just the
    // copy held in GameData.
    auto stored = Await(api->GetUser(created.Payload->id));
    ASSERT_TRUE(stored.Payload && stored.Payload->data);
    EXPECT_EQ(stored.Payload->data->oneSignalId.value_or(""), device);
    EXPECT_TRUE(log().Contains("[App Steps] OS finished"));
    EXPECT_EQ(NotificationManager::Push().LogLevel(), engine::push::PushLogLevel::None);
}

TEST_F(PushRouting, AChatPushOpensTheChatWhenItRunsAndOnlyAsksForItWhileStarting) {
    PairWithPartner();
    // Starting: no chat controller yet; the start-up reads the flag.
    Open(AppSettings::PushTemplateId("Chat"), std::nullopt);
    EXPECT_TRUE(LandingManager::forceChat);
    EXPECT_EQ(LandingManager::currentScreen, "Main");
    EXPECT_FALSE(log().Contains("redirection to chat"));

    // Running with the couple's channel: the chat page opens and the bar hides.
    LandingManager::forceChat = false;
    // The flag was cleared just above, so the second tap has to set it again by itself. The chat
    // page is made hidden here because the first half of the test ran without a chat controller.
    ui->CreateHiddenChatPanel();
    ChatManager::Instance->curGroupChannel = "couple-channel";
    // The bar is switched on first; otherwise finding it hidden at the end would not show that the
    // push hid it.
    landing->nav->SetActive(true);
    Open(AppSettings::PushTemplateId("Chat"), std::nullopt);
    EXPECT_TRUE(LandingManager::forceChat);
    EXPECT_EQ(LandingManager::currentScreen, "Chat");
    EXPECT_EQ(ui->currentPage, 2);
    EXPECT_FALSE(landing->nav->activeSelf());
}

TEST_F(PushRouting, AnOpenGamePushOpensItsWholeDecimalGameAndNothingElse) {
    PairWithPartner();
    // With the landing object switched off, a game that opens can be told from a refused id:
    // opening switches the object on again, a refusal leaves it off.
    landing->object().SetActive(false);
    struct Case {
        const char* actionID;
        bool opens;
    };
    // The one id that opens a game must stay last, because neither the log nor the landing object
    // is reset between rounds, and an earlier success would upset the refusals after it. The
    // refused ids are a number with a letter behind it, an empty text, a number beyond the 32-bit
    // limit of 2147483647, and a sign without digits.
    for (auto [actionID, opens] : {Case{"12x", false}, Case{"", false}, Case{"99999999999", false},
                                   Case{"-", false}, Case{"123", true}}) {
        SCOPED_TRACE(actionID);
        // Each round starts from the packs page, number 1. A refused id leaves it at 1, while an
        // opened game goes back to the home page, number 0.
        ui->CreatePackMain();
        Open(AppSettings::PushTemplateId("OpenGame"),
             std::map<std::string, std::string>{{"actionID", actionID}});
        EXPECT_EQ(log().Contains("Open Game! with 123"), opens);
        EXPECT_EQ(OverlayShown(), opens);
        EXPECT_EQ(ui->currentPage, opens ? 0 : 1);
        EXPECT_EQ(landing->object().activeSelf(), opens);
    }
    // The game itself is asked of the service (it has no game 123, so the overlay goes again).
    ASSERT_TRUE(RunUntil([&] { return log().Contains("game 123 could not be opened"); }));
    // Without the action id nothing happens.
    log().Clear();
    Open(AppSettings::PushTemplateId("OpenGame"), std::nullopt);
    EXPECT_FALSE(log().Contains("Open Game!"));
}

TEST_F(PushRouting, ThePairedAndHomePushesOnlySayWhereTheyLead) {
    PairWithPartner();
    LandingManager::forceChat = false;
    for (const char* role : {"Paired", "Home"}) {
        SCOPED_TRACE(role);
        log().Clear();
        events.clear();
        const int page = ui->currentPage;
        // The id 123 would open a game under the OpenGame template. Sending it with these two
        // roles shows that the template decides the route, and that an action id alone opens
        // nothing.
        Open(AppSettings::PushTemplateId(role), std::map<std::string, std::string>{{"actionID", "123"}});
        EXPECT_TRUE(log().Contains("redirection to home"));
        EXPECT_FALSE(log().Contains("Open Game!"));
        EXPECT_FALSE(LandingManager::forceChat);
        EXPECT_FALSE(OverlayShown());
        EXPECT_EQ(ui->currentPage, page);
        EXPECT_TRUE(events.empty());
    }
}

TEST_F(PushRouting, AnOpenedGameFirstClosesTheOpenChatAndTheHomePopups) {
    PairWithPartner();
    ui->CreateChatPanel(0.5f, "None");
    auto* chat = ChatManager::Instance.Get();
    ASSERT_TRUE(chat && chat->open);
    // While the chat is open its pushes are off.
    auto& push = NotificationManager::Push();
    push.SetPushEnabled(false);
    ASSERT_FALSE(push.PushEnabled());
    home->OpenPopUp(1);
    ASSERT_TRUE(home->popUpPanels[1]->activeInHierarchy());
    // Cleared after the set-up, so that the single chat back event counted below comes from the
    // push.
    events.clear();
    Open(AppSettings::PushTemplateId("OpenGame"), std::map<std::string, std::string>{{"actionID", "123"}});
    RunFor(0.1);
    EXPECT_FALSE(chat->open);
    EXPECT_EQ(EventCount("chat", "back"), 1);
    EXPECT_TRUE(push.PushEnabled());
    auto* page = chat->object().GetComponent<engine::AlphaGroup>();
    ASSERT_TRUE(page);
    // The chat page object remains after closing. It is made transparent and stops taking touches,
    // so both values have to change; a page with only its alpha at 0 could still block the page
    // beneath.
    EXPECT_EQ(page->alpha, 0);
    EXPECT_FALSE(page->blocksRaycasts);
    EXPECT_EQ(LandingManager::currentScreen, "Main");
    EXPECT_FALSE(home->popUpPanels[1]->activeInHierarchy());
    EXPECT_TRUE(log().Contains("Open Game! with 123"));
    // Then the pack panel opens for the game.
    auto* dashboard = MainManager::Instance.Get();
    ASSERT_TRUE(dashboard && dashboard->floatingPackResults);
    EXPECT_EQ(dashboard->currentfloating.Get(), dashboard->floatingPackResults.Get());
    EXPECT_FALSE(landing->nav->activeSelf());
    // A chat that is not open is left alone.
    chat->CloseFloating();
    EXPECT_EQ(EventCount("chat", "back"), 1);
}

TEST_F(PushRouting, APushWithoutTemplateOpensTodaysEntryOfTheRemoteListWithinItsBounds) {
    PairWithPartner();
    engine::Clock::SetLocal("2024-05-12 10:00:00");  // a Sunday: entry 6
    struct Case {
        const char* list;
        const char* opened;  // or the report's reason
    };
    // Sunday's index 6 picks the seventh number, 17. The list of five ends at index 4, so it gives
    // the bounds report, and an object in place of a list gives the invalid Json report. For the
    // null list no remote configuration is made at all, which has a report of its own.
    for (auto [list, opened] :
         {Case{nullptr, "EconomyServices is Null!"}, Case{"[11,12,13,14,15,16,17]", "Open Game! with 17"},
          Case{"[11,12,13,14,15]", "ToDayDate index is out of bounds! Json: {\"data\": [11,12,13,14,15]}"},
          Case{"{\"a\":1}", "Json is Invalid! Json: {\"data\": {\"a\":1}}"}}) {
        SCOPED_TRACE(list ? list : "no remote configuration");
        log().Clear();
        events.clear();
        if (list) Remote(std::string(R"({"Build":1,"targetGame":)") + list + "}");
        Open(std::nullopt, std::nullopt);
        // The expected text also tells the kind of case. If it starts with "Open Game!" it must be
        // in the log and no devEvent may be sent; otherwise it is the exact exceptionDes of a
        // single devEvent.
        bool opens = std::string(opened).rfind("Open Game!", 0) == 0;
        EXPECT_EQ(log().Contains(opens ? opened : "Open Game! with"), opens);
        std::vector<LudraAnalyticsManager::Event> reports;
        for (const auto& e : events) {
            if (e.name == "devEvent") reports.push_back(e);
        }
        ASSERT_EQ(reports.size(), opens ? 0u : 1u);
        if (!opens) {
            std::map<std::string, std::string> params;
            for (const auto& [k, v] : reports[0].parameters) params[k] = LudraAnalyticsManager::ValueText(v);
            EXPECT_EQ(params["actionName"], "GotoGameFromNotification");
            EXPECT_EQ(params["exceptionDes"], opened);
        }
        // The configuration is removed after each case that made one, so the next list does not
        // meet the previous one.
        if (auto* config = EconomyServices::Instance.Get()) engine::Destroy(&config->object());
        Step();
    }
}

TEST_F(PushRouting, TheLibrarysOwnOpeningReachesTheRouting) {
    PairWithPartner();
    landing->InitialOneSignal();
    ASSERT_TRUE(RunUntil([&] { return landing->oneSignalIsUp; }));
    std::optional<std::string> id;
    NotificationManager::SendNotification(
        std::string(), AppSettings::PushTemplateId("Paired"), "", "", 0,
        [&id](std::string sent) { id = sent; }, "0");
    // Sending and receiving are waited for separately: the callback gives the id of the sent push,
    // and the library is asked to open that id only after a push has arrived.
    ASSERT_TRUE(RunUntil([&] { return id.has_value(); }));
    auto& push = NotificationManager::Push();
    ASSERT_TRUE(testing_support::PumpUntil(harness(), [&] { return !push.Received().empty(); }));
    ASSERT_TRUE(push.OpenNotification(*id));
    ASSERT_TRUE(testing_support::PumpUntil(harness(), [&] { return log().Contains("redirection to home"); }));
    EXPECT_TRUE(log().Contains("Everything fine!!! ID: " + AppSettings::PushTemplateId("Paired")));
}

TEST_F(PushRouting, TheAutomationChannelSendsThroughTheRealSenderAndTapsTheNewestPushReceived) {
    NotificationManager::AddRunnerCommands();
    engine::automation::Runner runner;
    landing->InitialOneSignal();
    ASSERT_TRUE(RunUntil([&] { return landing->oneSignalIsUp; }));
    const std::string device = OwnDevice();
    struct Case {
        const char* line;
        bool ok;
        const char* answer;  // its beginning
    };
    auto run = [&](const std::vector<Case>& cases) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.line);
            auto result = runner.ExecuteLine(c.line);
            EXPECT_EQ(result.ok, c.ok);
            EXPECT_EQ(result.text.rfind(c.answer, 0), 0u) << result.text;
        }
    };
    // Run before any partner is set, these lines stop at different checks: no subcommand, an
    // unknown role, a known role without a partner's push id, and nothing received that could be
    // opened.
    run({{"push", false, "usage: push send ROLE [ACTIONID] | push open [N]"},
         {"push send Nope", false, "no push template for the role \"Nope\""},
         {"push send OpenGame 123", false, "this phone knows no push id of a partner"},
         {"push open", false, "this phone has received 0 pushes"}});

    // The partner's push id is this device's own, so the push comes back to this phone.
    PairWithPartner();
    GameData::myPartner->data = VelmorClass::UserData{};
    GameData::myPartner->data->oneSignalId = device;
    run({{"push send OpenGame 123", true, "sent OpenGame push "}});
    const auto sent = Pushes().back();
    EXPECT_EQ(sent["template_id"], AppSettings::PushTemplateId("OpenGame"));
    // The action id travels as text and not as a number, the same form in which the routing tests
    // above hand it to the handler.
    EXPECT_EQ(sent["data"], nlohmann::json({{"actionID", "123"}}));
    pushService->SetNowMs(engine::Clock::UnixMillis() + 2000);
    auto& push = NotificationManager::Push();
    ASSERT_TRUE(testing_support::PumpUntil(harness(), [&] { return push.Received().size() == 1; }));
    // N counts from 1. With one push received, 0 is refused as a number, 2 is refused as past the
    // end, and leaving N out opens the one that is there.
    run({{"push open 0", false, "N must be a whole number from 1"},
         {"push open 2", false, "this phone has received 1 pushes"},
         {"push open", true, "opened push "}});
    // The command answers once the routing has run on the UI thread.
    EXPECT_TRUE(log().Contains("Open Game! with 123"));
    // The commands are removed through the class and not through this runner, so they are shared
    // state. Left in place, they would still be registered when later tests run.
    engine::automation::Runner::RemoveCommand("push");
    engine::automation::Runner::RemoveCommand("notification");
}
