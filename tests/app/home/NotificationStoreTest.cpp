// The home notification store: its file, the rules by which rows are admitted, marked done and
// deleted.
#include "support/app/home/NotificationScene.h"

// Seeds the notification file, calls the center to load, save, add or remove rows, and then checks
// what the file holds, in which order and with which flags. The file is the shared state: rows go
// in through a direct write or Store, and results are read back from it after the change. An add
// may have to wait for play records or for today's poll, so frames are run with RunFor before the
// file is read, while removals are awaited for their result. Adds append at the end, which is why
// the expected ids are compared as ordered lists.
TEST_F(NotificationScene, TheFileRoundTripsByteForByteWithALargeMessageId) {
    const std::string text =
        R"({"notifications":[{"notificationType":"Quiz","isReplay":true,"notificationTitle":[{"languageCode":"English",)"
        R"("localizedText":"Who {Player2}?"}],"notificationIcon":"star","notificationColor":"CCD99F",)"
        R"("notificationDate":"06/03/2025 14:05:09","notificationGameId":7,"messageId":9007199254740993,)"
        R"("doneByUser":false,"showAt":"2025-06-05","createAt":"","relationID":30}]})";
    engine::DataFolder::Write(NotificationCenter::kFilePath, text);
    auto list = center->LoadNotifications();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->notifications.size(), 1u);
    // The id is 2^53 + 1, the smallest positive integer a double cannot hold: a parser going
    // through double would give 9007199254740992 here.
    EXPECT_EQ(list->notifications[0].messageId, 9007199254740993LL);
    center->SaveNotifications(*list);
    // Comparing the whole text also pins the order of the keys, the empty createAt and the absence
    // of added whitespace.
    EXPECT_EQ(engine::DataFolder::ReadText(NotificationCenter::kFilePath), text);
    // The saved list names the couple's games and messages: its JSON is logged at debug level only.
    EXPECT_EQ(log().Count("Notifications saved: " + text, engine::LogLevel::Debug), 1);
    for (const auto& line : log().Lines()) {
        if (line.level != engine::LogLevel::Debug) {
            EXPECT_EQ(line.text.find("Who {Player2}?"), std::string::npos) << line.text;
        }
    }

    // A file that is empty, one character or no record reads as an empty list; a missing one as none.
    for (const char* short_ : {"", "x", "[1,2]"}) {
        engine::DataFolder::Write(NotificationCenter::kFilePath, short_);
        ASSERT_TRUE(center->LoadNotifications());
        EXPECT_TRUE(center->LoadNotifications()->notifications.empty());
    }
    engine::DataFolder::Delete(NotificationCenter::kFilePath);
    EXPECT_FALSE(center->LoadNotifications());
    EXPECT_TRUE(log().Contains("Notification Center file does not exist can't load anything."));
}

// The stored rows, the added row and the ids expected afterwards make up one case. A row of the
// same id blocks the add whether or not it is done, while a poll row gets in only if it is today's
// poll, 301, and not yet done.
TEST_F(NotificationScene, AnAddIsRefusedByAStandingRowOfItsIdAndAPollRowByAnotherPoll) {
    TodaysPoll(301);
    struct Case {
        const char* name;
        std::vector<Row> stored;
        Row added;
        std::vector<int> after;
    };
    Row done = Make(7);
    done.doneByUser = true;
    Row poll = Make(301, "DailyPoll");
    Row otherPoll = Make(302, "DailyPoll");
    // It carries today's id, so only the done flag can be the reason for refusing it.
    Row donePoll = Make(301, "DailyPoll");
    donePoll.doneByUser = true;
    // It shares nothing but the id with the stored game row, which shows that the match ignores
    // the type.
    Row quizOfSameId = Make(7, "Quiz");
    const Case cases[] = {
        {"a new game", {Make(8)}, Make(7), {8, 7}},
        {"a game row stands", {Make(7)}, Make(7), {7}},
        {"a done game row stands", {done}, Make(7), {7}},
        {"any kind with the same id", {Make(7)}, quizOfSameId, {7}},
        {"today's poll", {}, poll, {301}},
        {"another poll", {}, otherPoll, {}},
        {"today's poll already done", {}, donePoll, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Store(c.stored);
        log().Clear();
        center->AddNotification(c.added);
        RunFor(0.1);
        EXPECT_EQ(StoredIds(), c.after);
        // The message is expected only where a stored row blocked the add: some row was stored,
        // the count did not grow, and the row is no poll. "a new game" grows from 1 to 2 rows, so
        // no message; "a game row stands" stays at 1, so there is one. Refused polls are left out
        // because their store is empty.
        EXPECT_EQ(log().Contains("[NC] Do nothing this notification already exist!"),
                  !c.stored.empty() && c.after.size() == c.stored.size() &&
                      c.added.notificationType != "DailyPoll");
    }
}

// A replay reminder of the same id does not simply block the add: the play records are asked for
// first. The reminder is replaced only if the couple has replayed and the reminder's date has
// passed; in the other cases, a failed request included, it stays and the new card is dropped.
TEST_F(NotificationScene, AReplayReminderGivesWayToTheGamesCardOnlyOnceTheCoupleReplayedIt) {
    Row reminder = Make(7, "Quiz", "Replay it");
    reminder.isReplay = true;
    reminder.notificationDate = "05/09/2024 12:00:00";
    Row future = reminder;
    // The play is reported as replayed for this row too, so the date alone keeps it in place.
    future.notificationDate = "05/11/2024 12:00:00";
    struct Case {
        const char* name;
        Row stored;
        std::optional<bool> replayed;  // none: the service has no play
        bool replaced;
        bool answered = true;  // false: the request for the plays fails
    };
    for (const auto& c :
         {Case{"replayed", reminder, true, true}, Case{"not replayed", reminder, false, false},
          Case{"no play", reminder, std::nullopt, false},
          Case{"the service fails", reminder, true, false, false},
          Case{"reminder dated ahead", future, true, false}}) {
        SCOPED_TRACE(c.name);
        Store({c.stored, Make(8)});
        if (c.answered) Plays(7, c.replayed);
        center->AddNotification(Make(7, "Quiz", "New card"));
        RunFor(0.5);
        auto rows = Stored();
        if (c.replaced) {
            // The order shows what happened: the reminder at the front is taken out and the new
            // card goes to the end, so {7, 8} becomes {8, 7}. A refused card leaves {7, 8}.
            EXPECT_EQ(StoredIds(), (std::vector<int>{8, 7}));
            EXPECT_FALSE(rows.back().isReplay);
            EXPECT_EQ(rows.back().notificationTitle[0].localizedText, "New card");
        } else {
            EXPECT_EQ(StoredIds(), (std::vector<int>{7, 8}));
            EXPECT_TRUE(rows.front().isReplay);
        }
        // A scripted answer left over from this case would otherwise be there for the next one,
        // and "the service fails" depends on having none.
        http->ClearScript();
    }
}

TEST_F(NotificationScene, AnAddWaitingForTheServiceLosesNothingStoredMeanwhile) {
    Row reminder = Make(7);
    reminder.isReplay = true;
    reminder.notificationDate = "05/09/2024 12:00:00";
    Store({reminder, Make(8)});
    // The answer is held back long enough to be still missing after the two runs of 0.1 s and to
    // arrive within the last run of 1 s.
    Plays(7, true, 500);
    center->AddNotification(Make(7, "Game", "New card"));
    RunFor(0.1);
    // While the play records are on their way: a removal marks row 8, another add stores row 9.
    Await(center->RemoveNotification(8, false, false));
    center->AddNotification(Make(9));
    RunFor(0.1);
    EXPECT_EQ(StoredIds(), (std::vector<int>{7, 8, 9}));
    RunFor(1);
    auto rows = Stored();
    // The replacement has to work on the file as it is when the answer comes. Writing back the
    // list read before the wait would lose row 9 and the mark on row 8.
    EXPECT_EQ(StoredIds(), (std::vector<int>{8, 9, 7}));
    EXPECT_TRUE(rows[0].doneByUser);
    EXPECT_FALSE(rows[2].isReplay);
}

TEST_F(NotificationScene, AnEarlyPollRowWaitsForTodaysPollAndARunWithoutOneRefusesIt) {
    Store({});
    center->AddNotification(Make(301, "DailyPoll"));
    // A whole second without a poll neither stores the row nor gives it up: it is still pending
    // when the poll arrives below.
    RunFor(1);
    EXPECT_TRUE(StoredIds().empty());
    center->AddNotification(Make(8));
    RunFor(0.1);
    TodaysPoll(301);
    RunFor(0.1);
    // The row is stored after the one that came meanwhile, which stays.
    EXPECT_EQ(StoredIds(), (std::vector<int>{8, 301}));

    // With the poll cleared again, row 302 waits as well, until noPollThisRun ends the wait with a
    // refusal instead of a match.
    home->todayPoll.reset();
    center->AddNotification(Make(302, "DailyPoll"));
    RunFor(0.5);
    home->noPollThisRun = true;
    RunFor(0.1);
    EXPECT_EQ(StoredIds(), (std::vector<int>{8, 301}));
}

TEST_F(NotificationScene, ARemovalMarksOrDeletesTheLastRowOfItsIdAndAlwaysRebuilds) {
    struct Case {
        const char* name;
        bool stored, replay, remove, checking;
        bool done;  // the row afterwards: marked done
        bool gone;  // deleted
        int64_t result;
    };
    // The result is the message id of a deleted row and 0 otherwise. Deleting wins over checking,
    // and checking alone leaves a replay row open but still marks a game row as done.
    const Case cases[] = {
        {"not stored", false, false, false, false, false, false, 0},
        {"replay, mark", true, true, false, false, true, false, 0},
        {"replay, check", true, true, false, true, false, false, 0},
        {"replay, delete", true, true, true, false, false, true, 1007},
        {"replay, delete while checking", true, true, true, true, false, true, 1007},
        {"game, delete", true, false, true, false, false, true, 1007},
        {"game, mark", true, false, false, false, true, false, 0},
        {"game, check", true, false, false, true, true, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Row first = Make(7), last = Make(7);
        // The two rows of id 7 differ in message id, so a result of 1007 cannot have come from the
        // first one.
        first.messageId = 5;
        last.isReplay = c.replay;
        Store(c.stored ? std::vector<Row>{Make(8), first, last} : std::vector<Row>{Make(8)});
        log().Clear();
        EXPECT_EQ(Await(center->RemoveNotification(7, c.remove, c.checking)), c.result);
        auto rows = Stored();
        // Three rows remain if the id was stored and nothing was deleted, two after a deletion,
        // and just row 8 if the id was never there.
        ASSERT_EQ(rows.size(), c.stored && !c.gone ? 3u : c.stored ? 2u : 1u);
        if (c.stored && !c.gone) {
            EXPECT_EQ(rows.back().doneByUser, c.done);
        }
        if (c.stored) {
            EXPECT_FALSE(rows[1].doneByUser);  // the first row of the id is left alone
        }
        EXPECT_TRUE(log().Contains("[Replay Notif] old notification deleted!"));
        // The list is built again from the file, also when no row was found: the open rows 8
        // and the first 7 show (a replay row needs room in the queue, which is 0 here).
        EXPECT_EQ(ShownRows(center->newNotificationParent).size(), c.stored ? 2u : 1u);
    }
    // Without a file a removal returns 0 and must not create one as a side effect.
    engine::DataFolder::Delete(NotificationCenter::kFilePath);
    EXPECT_EQ(Await(center->RemoveNotification(7, true, false)), 0);
    EXPECT_FALSE(engine::DataFolder::Exists(NotificationCenter::kFilePath));
}

// After any run of adds, deletions and marks between two builds, the list the last build read
// is the file's list, row for row.
TEST_F(NotificationScene, TheListABuildReadIsTheFileAfterAnyRunOfChanges) {
    // Parses the file without going through the center, so the comparison does not lean on the
    // list it is meant to check.
    auto fileRows = [] {
        auto text = engine::DataFolder::ReadText(NotificationCenter::kFilePath).value_or("");
        auto read = engine::json::FromPlainJson<NotificationCenter::NotificationList>(text);
        return read.value ? read.value->notifications : std::vector<Row>{};
    };
    auto add = [&](int id) {
        center->AddNotification(Make(id));
        RunFor(0.1);
    };
    auto drop = [&](int id) { Await(center->RemoveNotification(id, true, false)); };
    auto mark = [&](int id) { Await(center->RemoveNotification(id, false, false)); };
    struct Case {
        const char* name;
        std::function<void()> change;  // ends with a build
    };
    // The cases run in order on one store, each starting from the rows the one before left. From 1
    // to 6, the second case gives 1, 3, 4, 5, 6, 7 and the third 3, 4, 5, 6, 7, 9, so the order of
    // the table matters.
    const Case cases[] = {
        {"a mark", [&] { mark(3); }},
        {"an add, then a deletion before it", [&] { add(7), drop(2); }},
        {"marks and adds around deletions", [&] { add(8), mark(5), drop(1), add(9), drop(8); }},
        {"a deletion of the last row, then a mark", [&] { drop(9), mark(7); }},
        {"the 30 s check",
         [&] {
             GameData::allGames.clear();
             for (int id : {4, 6, 7}) {
                 VelmorClass::Vl_Game game;
                 game.id = id;
                 game.type = 2;
                 game.answeredByMe = true;
                 GameData::allGames.push_back(game);
             }
             // Puts the timer at its limit, so the check falls due in the next frames rather than
             // after 30 s.
             center->waitCheck = center->checkRate;
             RunFor(0.1);
         }},
        {"another writer's file",
         [&] {
             // Store replaces the rows without the center's add or removal, so the build has to
             // take the new content from the file.
             Store({Make(20), Make(21)}), center->CheckFile();
         }},
        {"more adds than are worth tracking",
         [&] {
             // Seventy rows, 100 to 169, are added in one go; the removals then touch a row older
             // than them and one in their middle.
             for (int id = 100; id < 170; ++id) center->AddNotification(Make(id));
             RunFor(0.1);
             drop(21), mark(120);
         }},
        {"a deletion after them", [&] { drop(100); }},
    };
    Store({Make(1), Make(2), Make(3), Make(4), Make(5), Make(6)});
    center->CheckFile();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        ASSERT_TRUE(center->loadedNotificationList);
        EXPECT_EQ(center->loadedNotificationList->notifications, fileRows());
    }
}
