// Opening a game by id, replay reminders and the history questions, against a scripted transport.
#include <memory>

#include "AppCoreTest.h"
#include "app/core/ApiManager.h"
#include "app/core/GlobalDataStore.h"
#include "app/games/PackManager.h"
#include "app/home/HomePage.h"
#include "app/home/NotificationCenter.h"
#include "app/home/UIManager.h"
#include "app/home/WaitingManager.h"
#include "engine/core/Clock.h"
#include "engine/net/ScriptedHttpClient.h"

using engine::net::HttpMethod;
using engine::net::HttpResult;

namespace {

// Runs game opening, replay reminders and history checks in a scene whose web requests are
// answered from a script. SetUp makes the scripted client the default, builds the managers that
// the store works with and keeps pointers to those the tests inspect. A test then queues answers,
// calls the store and runs frames until the result shows, as PackManager's opened game, as a row
// in NotificationCenter or as a finished task. Pair must be called first where a partner is
// needed, since an unpaired user is sent to the pairing page.
class Games : public AppCoreTest {
  protected:
    void SetUp() override {
        AppCoreTest::SetUp();
        http = std::make_shared<engine::net::ScriptedHttpClient>();
        // Installed before the components exist, so no request of theirs can reach the real
        // network client.
        engine::net::HttpClient::SetDefault(http);
        auto& root = engine::SceneObject::Create("App");
        root.AddComponent<ApiManager>();
        store = &root.AddComponent<GlobalDataStore>();
        root.AddComponent<UIManager>();
        landing = &root.AddComponent<LandingManager>();
        waiting = &root.AddComponent<WaitingManager>();
        home = &root.AddComponent<HomePage>();
        packs = &root.AddComponent<PackManager>();
        center = &root.AddComponent<NotificationCenter>();
        root.AddComponent<LudraAnalyticsManager>();
        // One frame lets the new components start before the test uses them.
        Step();
    }
    void TearDown() override {
        // The default client is global; clearing it keeps this script from answering the next
        // test.
        engine::net::HttpClient::SetDefault(nullptr);
        AppCoreTest::TearDown();
    }
    // The smallest state that counts as paired. The relation number 30 turns up again as
    // relationID in the reminder row.
    void Pair() {
        GameData::myUser = VelmorClass::User{};
        GameData::myUser->id = 1;
        GameData::myUser->data = VelmorClass::UserData{};
        GameData::myUser->data->partnerId = 2;
        GameData::myUser->data->relation = 30;
        GameData::myPartner = VelmorClass::User{};
    }

    std::shared_ptr<engine::net::ScriptedHttpClient> http;
    GlobalDataStore* store = nullptr;
    LandingManager* landing = nullptr;
    WaitingManager* waiting = nullptr;
    HomePage* home = nullptr;
    PackManager* packs = nullptr;
    NotificationCenter* center = nullptr;
};

}  // namespace

TEST_F(Games, UnpairedOpeningCallsNoServiceAndOpensPairing) {
    store->GoToGame(7, false);
    RunFor(0.5);
    // The partner check comes before any fetch, so an unpaired tap costs no request.
    EXPECT_TRUE(http->Requests().empty());
    EXPECT_TRUE(landing->pairingPageOpen);
    EXPECT_EQ(log().Count("Categories no partner, can't playing the game"), 1);
    EXPECT_FALSE(packs->openedGame);
}

TEST_F(Games, OpeningTheFeaturedGameBuildsItsDescriptor) {
    Pair();
    // Makes game 7 the featured one; the open event is sent only if the opened id matches this.
    home->targetID = 7;
    // Opening takes two fetches in a row: the game first, then the subcategory it names, here 40,
    // for the title and the icon.
    http->Queue(
        HttpMethod::Get, "/game/get/7",
        HttpResult::Answer(200, R"({"id":7,"type":3,"subCategory":40,"content":[{"English":"Q1"}]})"));
    http->Queue(HttpMethod::Get, "/subcategory/get/40",
                HttpResult::Answer(200, R"({"id":40,"title_loc":{"English":"Fun"},"iconName":"star"})"));
    store->GoToGame(7, true);
    EXPECT_EQ(EventCount("featured", "open"), 1);
    // The waiting screen is up as soon as the call returns, before either answer has arrived.
    EXPECT_TRUE(waiting->IsShowing());
    ASSERT_TRUE(RunUntil([&] { return packs->openedGame.has_value(); }));
    const auto& game = *packs->openedGame;
    EXPECT_EQ(game.id, 7);
    // The descriptor's mainCat receives the subcategory's id, not the id of a main category.
    EXPECT_EQ(game.mainCat, 40);
    // The service's type number 3 has been turned into its name.
    EXPECT_EQ(game.type.value_or(""), "Quiz");
    EXPECT_EQ(game.icon.value_or(""), "star");
    EXPECT_EQ(GlobalDataStore::GetLoc(game.title_loc, "English"), "Fun");
    EXPECT_TRUE(packs->openedAsReplay);
}

TEST_F(Games, OnlyTheFeaturedGameSendsTheFeaturedEventEvenWhenItsFetchFails) {
    Pair();
    // Stays in force for all the cases, unlike a queued answer.
    http->Always(HttpMethod::Get, "/game/get/", HttpResult::Answer(500, "down"));
    struct Case {
        int featured;
        int opened;
        int sent;
    };
    for (auto [featured, opened, sent] : {Case{7, 7, 1}, Case{8, 7, 0}, Case{7, 8, 0}}) {
        SCOPED_TRACE(testing::Message() << featured << " " << opened);
        // EventCount looks at the collected events, so those of the case before must go first.
        events.clear();
        home->targetID = featured;
        store->GoToGame(opened, false);
        // Sent before the fetch, so a failed fetch does not hold it back.
        EXPECT_EQ(EventCount("featured", "open"), sent);
        RunFor(1);
        // Checked again after the failure, to show that the failed fetch neither adds a second
        // event nor leaves the waiting screen up.
        EXPECT_EQ(EventCount("featured", "open"), sent);
        EXPECT_FALSE(packs->openedGame);
        EXPECT_FALSE(waiting->IsShowing());
    }
}

TEST_F(Games, ReplayReminderIsDueDaysLaterAndReplacesTheOldRow) {
    Pair();
    // Chosen so that three days cross the end of a month: January 30 plus 3 is February 2.
    engine::Clock::SetLocal("2024-01-30 12:00:00");
    // Without an active replay setting no reminder is made, as RemindersWaitForTheRemoteSwitch
    // shows.
    MainManager::replayGames = {true, 3, 1};
    GameData::mainPackCategories.resize(14);
    // The row's colour is found in steps: game 7 belongs to topic 40, the topic names main
    // category 2, and categories count from 1, so the colour is read from index 1.
    GameData::mainPackCategories[1].darkColor = "112233";
    VelmorClass::VL_SUB_category topic;
    topic.id = 40;
    topic.mainCategory = 2;
    GameData::packCategories = {topic};
    VelmorClass::Vl_Game catalogued;
    catalogued.id = 7;
    catalogued.subCategory = 40;
    GameData::allGames = {catalogued};

    NotificationCenter::Notification old;
    old.notificationGameId = 7;
    // A number the new row can only get from the old one, which shows that the replacement takes
    // over the message id.
    old.messageId = 5150;
    center->rows.push_back(old);

    VelmorClass::LocalizedGame_main game;
    game.id = 7;
    game.type = "Quiz";
    game.icon = "star";
    VelmorClass::QuestionContent q;
    q.English = "Q1";
    game.text_loc = VelmorClass::Questions{q};
    store->GameReminderNotification(game, 3);
    RunFor(0.1);
    // Still one row: the reminder for game 7 took the place of the old one instead of joining it.
    ASSERT_EQ(center->rows.size(), 1u);
    const auto& row = center->rows[0];
    EXPECT_EQ(row.showAt.value_or(""), "2024-02-02");
    EXPECT_EQ(row.messageId, 5150);
    EXPECT_TRUE(row.isReplay);
    EXPECT_EQ(row.notificationColor.value_or("?"), "112233");
    EXPECT_EQ(row.relationID, 30);
    ASSERT_TRUE(row.notificationTitle);
    // One title per language, in a fixed order that starts with Dutch and has the English text at
    // index 4.
    EXPECT_EQ(row.notificationTitle->size(), 8u);
    EXPECT_EQ(row.notificationTitle->at(0).languageCode, "Dutch");
    EXPECT_EQ(row.notificationTitle->at(4).localizedText, "Q1");

    // A topic naming a main category outside 1 to 14 gets no colour, and no crash.
    GameData::packCategories[0].mainCategory = 15;
    EXPECT_EQ(GlobalDataStore::GameColor(7), "");
    GameData::packCategories[0].mainCategory = 0;
    EXPECT_EQ(GlobalDataStore::GameColor(7), "");
    // A game without questions still gets a row.
    game.text_loc = VelmorClass::Questions{};
    store->GameReminderNotification(game, 0);
    RunFor(0.1);
    // Zero days makes the reminder due on the current day.
    EXPECT_EQ(center->rows.back().showAt.value_or(""), "2024-01-30");
}

TEST_F(Games, RemindersWaitForTheRemoteSwitch) {
    VelmorClass::LocalizedGame_main game;
    game.id = 7;
    // The replay setting is left untouched here, so the store logs the reason once and adds no
    // row.
    store->GameReminderNotification(game, 3);
    RunFor(0.1);
    EXPECT_TRUE(center->rows.empty());
    EXPECT_EQ(
        log().Count(
            "[Replay Notif] can't create reminder notification because the remote config is not active"),
        1);
}

TEST_F(Games, CompletedByBothNeedsAnswersInBothSlotsOfTheFirstPlay) {
    struct Case {
        HttpResult answer;
        bool expected;
    };
    // Both answer lists of the first play must be non-empty. An empty history and a failed request
    // both give false, so the caller cannot tell them apart.
    const Case cases[] = {
        {HttpResult::Answer(200, R"([{"id":1,"user1_answer":[{"questionId":1}],"user2_answer":[]}])"), false},
        {HttpResult::Answer(
             200, R"([{"id":1,"user1_answer":[{"questionId":1}],"user2_answer":[{"answerId":2}]}])"),
         true},
        {HttpResult::Answer(200, "[]"), false},
        // Only the first play counts.
        {HttpResult::Answer(200,
                            R"([{"id":1,"user1_answer":[{"questionId":1}],"user2_answer":[]},)"
                            R"({"id":2,"user1_answer":[{"questionId":1}],"user2_answer":[{"answerId":2}]}])"),
         false},
        {HttpResult::Answer(200,
                            R"([{"id":1,"user1_answer":[{"questionId":1}],"user2_answer":[{"answerId":2}]},)"
                            R"({"id":2,"user1_answer":[],"user2_answer":[]}])"),
         true},
        {HttpResult::Answer(500, "x"), false},
    };
    for (const auto& c : cases) {
        // Drops whatever is left of the previous case, so each look-up can only get its own
        // answer.
        http->ClearScript();
        http->Queue(HttpMethod::Get, "/history/get/game/7/relation/", c.answer);
        auto task = store->IsGameCompletedByBoth(7);
        ASSERT_TRUE(RunUntil([&] { return task.IsDone(); }));
        EXPECT_EQ(task.Result(), c.expected);
    }
    // This play has no answer lists at all, yet the game counts as answered: UserAnsweredGame asks
    // less than IsGameCompletedByBoth does.
    http->Queue(HttpMethod::Get, "/history/get/game/7/relation/9", HttpResult::Answer(200, R"([{"id":1}])"));
    auto answered = store->UserAnsweredGame(7, 9);
    ASSERT_TRUE(RunUntil([&] { return answered.IsDone(); }));
    EXPECT_TRUE(answered.Result());
}
