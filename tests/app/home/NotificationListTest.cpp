// The home notification list as a person sees it: which rows show, in which order and group,
// their ages and titles, the 30 s check and the filter tabs.
#include "support/app/home/NotificationScene.h"
#include "app/kit/Theme.h"
#include "app/home/NotificationFilterBTN.h"
#include "app/kit/ProfileUI.h"
#include "engine/input/Input.h"

namespace {

// Builds the home notification list from stored rows and compares what the screen then holds with
// what is expected. A test writes rows with Store, calls CheckFile to build the list, and reads
// the shown titles back through Recent, Earlier and Strip, or the full state of every row through
// Screen. Time, partner name, known games and the replay switch are state the list reads while
// building, so a test sets them before the build. Some checks run a Step between a change and the
// count of children, so that removed rows have left their containers.
class NotificationList : public NotificationScene {
  protected:
    // The fetch is replaced before the component is created, so that its load gets this answer.
    // The coroutine reads json from the closure kept in fetchConfig, so that closure has to stay
    // in place until the load has ended; RunUntil waits for that.
    void Remote(const std::string& json) {
        EconomyServices::client.fetchConfig = [json](std::string) -> engine::Task<EconomyServices::Fetch> {
            co_return EconomyServices::Fetch{true, "", json};
        };
        auto& config = engine::SceneObject::Create("Config").AddComponent<EconomyServices>();
        RunUntil([&] { return config.loaded; });
    }
    // The age is turned into a date text at the moment of the call, so the clock has to be set
    // first. At 12:00:00 an age of 61 gives 10:59:00, and a negative age gives a date in the
    // future.
    Row Aged(int id, const char* title, int minutesAgo) {
        Row row = Make(id, "Game", title);
        row.notificationDate =
            DateText::General(engine::Clock::LocalNow() - std::chrono::minutes(minutesAgo));
        return row;
    }
    std::vector<std::string> Recent() { return Shown(center->newNotificationParent); }
    std::vector<std::string> Earlier() { return Shown(center->newNotificationParentEarly); }
    std::vector<std::string> Strip() { return Shown(center->newMenuNotificationParent); }
    // Everything a person sees of the rows, container by container (a row a tab hid included).
    std::string Screen() {
        std::string out;
        // The three containers come in a fixed order, each closed by "--", so a row that moves
        // from recent to earlier changes the text even when its own line stays the same.
        for (const auto* group : {&center->newNotificationParent, &center->newNotificationParentEarly,
                                  &center->newMenuNotificationParent}) {
            for (const auto& child : group->Get()->children()) {
                auto* row = child->GetComponent<HomeNotification>();
                // Skips children that are not notification rows, and rows whose handle no longer
                // resolves, because a removed row can still be among the children until a later
                // frame.
                if (!row || !engine::Handle<engine::SceneObject>(child.get()).Get()) continue;
                auto text = [](const engine::Handle<engine::Label>& label) {
                    auto* l = label.Get();
                    // A missing label gives "-", which keeps it apart from a label that is there
                    // with empty text.
                    return l ? l->text() : std::string("-");
                };
                auto* avatar = row->profilePic.Get();
                out += text(row->notificationTitle) + "|" + text(row->notificationType) + "|" +
                       text(row->notificationTime) + "|" + text(row->notificationWaiting) + "|" +
                       (child->activeSelf() ? "shown" : "hidden") + "|" +
                       (avatar && avatar->object().activeSelf() ? "avatar" : "-") + "|" +
                       std::to_string(static_cast<int>(row->myFilter)) + "\n";
            }
            out += "--\n";
        }
        return out;
    }
};

}  // namespace

// The list goes through the rows from the last stored to the first, so A, the replay row, comes
// third. With a limit of 2, C and B have taken both places before it, and A is left out.
TEST_F(NotificationList, TheQueueLimitsReplayRowsByTheRowsShownBeforeThem) {
    Remote(R"({"Build":1,"replayNotificationQueue":2,"ReplayGames":{"isActive":true,"days":3}})");
    MainManager::replayGames.isActive = true;
    Row a = Make(1, "Game", "A"), b = Make(2, "Game", "B"), c = Make(3, "Game", "C");
    a.isReplay = true;
    a.doneByUser = true;  // a replay row shows even when done
    Store({a, b, c});
    center->CheckFile();
    EXPECT_EQ(Recent(), (std::vector<std::string>{"C...", "B..."}));
    // With room for three, the done replay row shows too; a done game row never does.
    Remote(R"({"Build":2,"replayNotificationQueue":3})");
    // B is now done and drops out, so only C stands before A. That is below the limit of 3, and A
    // shows although it is done as well.
    b.doneByUser = true;
    Store({a, b, c});
    center->CheckFile();
    EXPECT_EQ(Recent(), (std::vector<std::string>{"C...", "A..."}));
    EXPECT_TRUE(center->partnerWaitingGO->activeSelf());
    EXPECT_EQ(center->partnerWaiting->text(), "Bo is waiting for you");
}

TEST_F(NotificationList, RecentRowsShowNewestFirstEarlierOnesOldestFirstAndTheStripInStoredOrder) {
    // Ages of 180 and 120 minutes go to the earlier group, 5 and 1 to the recent one. The rows are
    // stored oldest first, so the recent group reverses the stored order, while the earlier group
    // and the strip keep it.
    Store({Aged(1, "Oldest", 3 * 60), Aged(2, "Old", 2 * 60), Aged(3, "New", 5), Aged(4, "Newest", 1)});
    center->CheckFile();
    EXPECT_EQ(Recent(), (std::vector<std::string>{"Newest...", "New..."}));
    EXPECT_EQ(Earlier(), (std::vector<std::string>{"Oldest...", "Old..."}));
    EXPECT_EQ(Strip(), (std::vector<std::string>{"Oldest...", "Old...", "New...", "Newest..."}));
    // A second build shows the same rows once, with nothing hidden left behind.
    center->CheckFile();
    Step();
    EXPECT_EQ(Recent(), (std::vector<std::string>{"Newest...", "New..."}));
    // These sizes count every child, hidden ones too, so they catch rows of the first build that
    // the title lists would pass over.
    EXPECT_EQ(center->newNotificationParent->children().size(), 2u);
    EXPECT_EQ(center->newNotificationParentEarly->children().size(), 2u);
    EXPECT_EQ(center->newMenuNotificationParent->children().size(), 4u);
}

TEST_F(NotificationList, TheAgeIsInWholeMinutesHoursOrDaysAndOlderThanAnHourIsEarlier) {
    struct Case {
        int minutesAgo;
        const char* age;
        bool earlier;
    };
    // The pair 60 and 61 fixes the border: both read "1 hours", but only the age above 60 minutes
    // is earlier. Days are rounded, not cut: 38 hours are 1.58 days and read "2 days". A date five
    // minutes ahead keeps its minus sign and stays recent.
    for (auto [minutes, age, earlier] :
         {Case{30, "30 minutes", false}, Case{60, "1 hours", false}, Case{61, "1 hours", true},
          Case{3 * 60, "3 hours", true}, Case{38 * 60, "2 days", true}, Case{-5, "-5 minutes", false}}) {
        SCOPED_TRACE(age);
        engine::Clock::SetLocal("2024-05-10 12:00:00");  // on the second, as stored dates are
        Store({Aged(1, "Row", minutes)});
        center->CheckFile();
        const auto& group = earlier ? center->newNotificationParentEarly : center->newNotificationParent;
        auto rows = ShownRows(group);
        // Has to be an ASSERT, since front() on an empty list is undefined.
        ASSERT_EQ(rows.size(), 1u);
        auto* row = rows.front();
        EXPECT_EQ(row->notificationTime->text(), age);
        EXPECT_EQ(row->moveToEarly, earlier);
    }
    // A date that does not read is now.
    Row unreadable = Make(1);
    unreadable.notificationDate = "soon";
    Store({unreadable});
    center->CheckFile();
    auto rows = ShownRows(center->newNotificationParent);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows.front()->notificationTime->text(), "0 minutes");
}

TEST_F(NotificationList, TitlesAreCutShorterOnTheStripAndAlwaysEndInDots) {
    // The placeholder becomes the partner's name, Bo, which makes the shown title 34 characters
    // long. The recent group has room for all of it, while the strip keeps the first 30 and so
    // ends inside the word "for".
    const std::string forty = "A question of forty letters for {Player2}";
    Store({Make(1, "Game", forty)});
    center->CheckFile();
    EXPECT_EQ(Recent(), (std::vector<std::string>{"A question of forty letters for Bo..."}));
    EXPECT_EQ(Strip(), (std::vector<std::string>{"A question of forty letters fo..."}));
}

TEST_F(NotificationList, AnAddedRowShowsAtOnceOnTopUnlessItIsDueLater) {
    Store({Make(1, "Game", "First")});
    center->CheckFile();
    center->AddNotification(Make(2, "Game", "Second"));
    // No CheckFile here: the added row has to appear by itself within the next frames.
    RunFor(0.1);
    EXPECT_EQ(Recent(), (std::vector<std::string>{"Second...", "First..."}));
    // An added row goes on top of the strip, whereas a build fills the strip in stored order. That
    // is why the same two rows read First, Second after the build at the end of this test.
    EXPECT_EQ(Strip(), (std::vector<std::string>{"Second...", "First..."}));
    // The logged ID is 1002, while StoredIds gives 2 for the same row: a row carries two different
    // numbers.
    EXPECT_TRUE(log().Contains("[add Notif] Added new notification: Type=Game, ID=1002"));

    // A replay reminder due tomorrow is stored but not shown; tomorrow's build shows it.
    Remote(R"({"Build":1,"replayNotificationQueue":5})");
    MainManager::replayGames.isActive = true;
    Row tomorrow = Make(3, "Quiz", "Later");
    tomorrow.isReplay = true;
    tomorrow.showAt = DateText::LocalDay(1);
    center->AddNotification(tomorrow);
    // A day that does not read counts as now, which is after today's start: never due.
    Row someday = Make(4, "Quiz", "Someday");
    someday.isReplay = true;
    someday.showAt = "someday";
    center->AddNotification(someday);
    RunFor(0.1);
    // Storing and showing are separate steps: all four rows are kept, though the two replay
    // reminders are held back from both places on screen.
    EXPECT_EQ(StoredIds(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(Recent(), (std::vector<std::string>{"Second...", "First..."}));
    EXPECT_EQ(Strip(), (std::vector<std::string>{"Second...", "First..."}));
    // Tomorrow every row is a day old, so the build shows them all in the earlier group.
    engine::Clock::Advance(std::chrono::hours(24));
    center->CheckFile();
    EXPECT_TRUE(Recent().empty());
    // Later has reached its day and joins the others. Someday is still stored but stays away,
    // because its unreadable day moves along with the clock.
    EXPECT_EQ(Earlier(), (std::vector<std::string>{"First...", "Second...", "Later..."}));
    EXPECT_EQ(Strip(), (std::vector<std::string>{"First...", "Second...", "Later..."}));
}

TEST_F(NotificationList, EveryThirtySecondsTheGamesAnsweredAreMarkedDoneInOnePass) {
    // The dated replay row logs its check once per build of the list.
    Row dated = Make(5, "Game", "Replay");
    dated.isReplay = true;
    dated.showAt = DateText::LocalDay(0);
    Store({Make(1, "Game", "One"), Make(2, "Quiz", "Two"), Make(3, "Game", "Three"), dated});
    center->CheckFile();
    // Games 1 and 2 match rows of the same id, with type 2 for the Game row and 3 for the Quiz
    // row. Game 4 has no row and row 3 has no game, so neither may change anything.
    for (int id : {1, 2, 4}) {
        VelmorClass::Vl_Game game;
        game.id = id;
        game.type = id == 2 ? 3 : 2;
        game.answeredByMe = true;
        GameData::allGames.push_back(game);
    }
    // Drops the lines of the first build, so that the counts below belong to the timed check
    // alone.
    log().Clear();
    // 29.9 s and then 0.2 s more stand on either side of the 30 s mark, so the check can come
    // neither early nor late by more than a moment.
    RunFor(29.9);
    EXPECT_EQ(Recent().size(), 3u);
    RunFor(0.2);
    EXPECT_EQ(Recent(), (std::vector<std::string>{"Three..."}));
    auto rows = Stored();
    EXPECT_TRUE(rows[0].doneByUser && rows[1].doneByUser);
    EXPECT_FALSE(rows[2].doneByUser);
    // Two rows were marked, yet there is one save and one rebuild: the pass collects its changes
    // before it writes them.
    EXPECT_EQ(log().Count("Notifications saved: "), 1);
    EXPECT_EQ(log().Count("[Replay Notif] checking notification with gameID: 5 "), 1);
    EXPECT_FALSE(log().Contains("Remove Notification with id: "));
}

TEST_F(NotificationList, TheTabsShowOneCategoryAndMarkTheChosenTab) {
    TodaysPoll(301);
    Store({Make(1, "Quiz", "Quiz"), Make(2, "Game", "Game"), Make(301, "DailyPoll", "Poll")});
    center->CheckFile();
    Step();
    struct Case {
        const char* tab;
        std::vector<std::string> rows;
    };
    // Walks through all siblings of the given tab, so a tab that wrongly kept its chosen look is
    // caught too. It relies on the label being the first child of a tab.
    auto expectChosen = [](const engine::SceneObject& tab) {
        for (const auto& other : tab.parent()->children()) {
            auto* image = other->GetComponent<engine::Image>();
            auto* label = other->children().front()->GetComponent<engine::Label>();
            const bool chosen = other.get() == &tab;
            EXPECT_EQ(image->borderWidth, chosen ? 0 : 3) << other->name();
            // Without its outline the chosen tab stands apart by its fill and label.
            EXPECT_EQ(image->color, chosen ? Theme::teal : Theme::white) << other->name();
            EXPECT_EQ(label->color, chosen ? Theme::white : Theme::inkSoft) << other->name();
        }
    };
    // A list opened for the first time shows "All" chosen and the other tabs outlined.
    expectChosen(*center->object().Find("List/Filters/All"));
    // Tab names differ from row types: YesOrNo leaves the Quiz row and MostLikely the Game row.
    // All comes last to prove that rows hidden by the earlier taps return, in their old order and
    // without a new build.
    for (const auto& c : {Case{"DailyPoll", {"Poll..."}}, Case{"YesOrNo", {"Quiz..."}},
                          Case{"MostLikely", {"Game..."}}, Case{"All", {"Poll...", "Game...", "Quiz..."}}}) {
        SCOPED_TRACE(c.tab);
        auto* tab = center->object().Find(std::string("List/Filters/") + c.tab);
        ASSERT_TRUE(tab);
        ASSERT_TRUE(engine::Input::Tap(*tab).Reached(*tab));
        EXPECT_EQ(Recent(), c.rows);
        expectChosen(*tab);
    }
    // The "earlier" heading stays only while a tab leaves an earlier row on screen.
    Store({Make(1, "Quiz", "Quiz"), Aged(2, "Old", 3 * 60)});
    center->CheckFile();
    Step();
    // The only earlier row is the three-hour-old Game row. YesOrNo hides it and the heading goes
    // with it; MostLikely brings both back. One row is left either way, so the empty note stays
    // hidden.
    for (auto [tab, heading] : {std::pair{"YesOrNo", false}, std::pair{"MostLikely", true}}) {
        SCOPED_TRACE(tab);
        ASSERT_TRUE(
            engine::Input::Tap(*center->object().Find(std::string("List/Filters/") + tab)).received());
        EXPECT_EQ(center->earlierTitle->activeSelf(), heading);
        EXPECT_FALSE(center->emptyNote->activeSelf());
    }
}

TEST_F(NotificationList, AfterEveryChangeTheListShowsWhatABuildFromNothingShows) {
    Remote(R"({"Build":1,"replayNotificationQueue":5})");
    MainManager::replayGames.isActive = true;
    Row replay = Aged(5, "Replay", 90);
    replay.isReplay = true;
    // Ages of 2880, 180, 90, 50 and 5 minutes: three earlier rows, one of them a replay, and two
    // recent ones, so the changes below touch both groups.
    const std::vector<Row> start = {Aged(1, "Oldest", 2 * 24 * 60), Aged(2, "Old", 3 * 60), replay,
                                    Aged(3, "New", 50), Aged(4, "Newest", 5)};
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"a row marked done", [&] { Await(center->RemoveNotification(3, false, false)); }},
        {"a row deleted", [&] { Await(center->RemoveNotification(2, true, false)); }},
        {"a replay row marked done", [&] { Await(center->RemoveNotification(5, false, false)); }},
        {"the 30 s check",
         [&] {
             VelmorClass::Vl_Game game;
             game.id = 4;
             game.type = 2;
             game.answeredByMe = true;
             GameData::allGames = {game};
             center->waitCheck = center->checkRate;  // due at the next frame
             RunFor(0.1);
         }},
        {"an hour later",
         [&] {
             // After 61 minutes the rows aged 5 and 50 are 66 and 111 minutes old, so both have to
             // move to the earlier group.
             engine::Clock::Advance(std::chrono::minutes(61));
             center->CheckFile();
         }},
        {"the partner renamed",
         [&] {
             GameData::myPartner->name = "Cy";
             center->CheckFile();
         }},
        {"a tab chose one kind",
         [&] {
             home->FilterNotifications(0);
             center->CheckFile();
         }},
        {"a row added, then a build",
         [&] {
             center->AddNotification(Aged(6, "Added", 1));
             RunFor(0.1);
             // Needed before the comparison, since an added row sits on top of the strip until a
             // build puts it back in stored order.
             center->CheckFile();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An earlier case may have moved the clock, renamed the partner or left an answered game,
        // so all of these are reset. The dates in start are fixed texts, and the same clock gives
        // them the same ages in every case.
        engine::Clock::SetLocal("2024-05-10 12:00:00");
        GameData::myPartner->name = "Bo";
        GameData::allGames.clear();
        Store(start);
        center->CheckFile();
        Step();
        c.change();
        const std::string changed = Screen();
        // Empties the containers, and the Step lets the old rows go, so the next build cannot
        // reuse any of them.
        center->RemoveAllNotification();
        Step();
        center->CheckFile();
        EXPECT_EQ(changed, Screen());
    }
}

TEST_F(NotificationList, APressOnARowThatStaysOnScreenSurvivesARebuild) {
    Store({Make(1, "Game", "One"), Make(2, "Game", "Two")});
    center->CheckFile();
    Step();
    auto rows = ShownRows(center->newNotificationParent);
    ASSERT_EQ(rows.size(), 2u);
    auto& two = rows.front()->object();  // the newest, on top
    // Two lies on top, so removing One below it does not move it, and the same point still hits it
    // when the pointer is released.
    const auto centre = two.Rect().WorldRect().center();
    engine::Input::PointerDown(centre);
    Await(center->RemoveNotification(1, false, false));
    Step();
    EXPECT_EQ(Recent(), (std::vector<std::string>{"Two..."}));
    // The release reaches Two only if the rebuild kept the very object that took the press; a new
    // row with the same title would lose it.
    EXPECT_TRUE(engine::Input::PointerUp(centre).Reached(two));
}
