// The replay reminders of the home notification list.
#include "support/app/core/StoreSceneTest.h"
#include "engine/core/Clock.h"

// Creates a replay reminder for a game and reads the stored notification list back: the due date,
// the colour found through the catalogue, and the replacement of an older row for the same game. A
// second test leaves the remote switch unset and expects a log line and no stored list.
TEST_F(StoreScene, ReplayReminderIsDueDaysLaterAndReplacesTheOldRow) {
    Pair();
    engine::Clock::SetLocal("2024-01-30 12:00:00");
    MainManager::replayGames = {true, 3, 1};
    GameData::mainPackCategories.resize(14);
    // Main categories count from 1, the vector from 0. Game 7 has sub category 40, topic 40 has
    // main category 2, and so the colour is read from index 1.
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
    old.messageId = 5150;
    NotificationCenter::NotificationList stored;
    stored.notifications = {old};
    center->SaveNotifications(stored);

    VelmorClass::LocalizedGame_main game;
    game.id = 7;
    game.type = "Quiz";
    game.icon = "star";
    VelmorClass::QuestionContent q;
    q.English = "Q1";
    game.text_loc = VelmorClass::Questions{q};
    store->GameReminderNotification(game, 3);
    RunFor(0.1);
    auto rows = center->LoadNotifications().value_or(NotificationCenter::NotificationList{}).notifications;
    ASSERT_EQ(rows.size(), 1u);
    const auto& row = rows[0];
    // Three days after 30 January 2024 is 2 February, so the date has to carry over the end of the
    // month.
    EXPECT_EQ(row.showAt, "2024-02-02");
    EXPECT_EQ(row.notificationDate, "01/30/2024 12:00:00");
    // The new row takes over the message id of the row it replaces.
    EXPECT_EQ(row.messageId, 5150);
    EXPECT_TRUE(row.isReplay);
    EXPECT_EQ(row.notificationColor, "112233");
    EXPECT_EQ(row.relationID, 30);
    ASSERT_EQ(row.notificationTitle.size(), 8u);
    EXPECT_EQ(row.notificationTitle.at(0).languageCode, "Dutch");
    EXPECT_EQ(row.notificationTitle.at(4).localizedText, "Q1");

    // A topic naming a main category outside 1 to 14 gets no colour, and no crash.
    GameData::packCategories[0].mainCategory = 15;
    // With 14 entries the valid indexes are 0 to 13; category 15 would give index 14, and category
    // 0 would give -1.
    EXPECT_EQ(GlobalDataStore::GameColor(7), "");
    GameData::packCategories[0].mainCategory = 0;
    EXPECT_EQ(GlobalDataStore::GameColor(7), "");
    // A game without questions still gets a row.
    game.text_loc = VelmorClass::Questions{};
    store->GameReminderNotification(game, 0);
    RunFor(0.1);
    EXPECT_EQ(center->LoadNotifications()->notifications.back().showAt, "2024-01-30");
}
TEST_F(StoreScene, RemindersWaitForTheRemoteSwitch) {
    VelmorClass::LocalizedGame_main game;
    game.id = 7;
    store->GameReminderNotification(game, 3);
    RunFor(0.1);
    EXPECT_FALSE(center->LoadNotifications());
    EXPECT_EQ(
        log().Count(
            "[Replay Notif] can't create reminder notification because the remote config is not active"),
        1);
}
