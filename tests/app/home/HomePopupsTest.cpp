// The home popups over their dimmed background, and the couple level they show.
#include "support/app/home/HomeTabFixture.h"
#include "app/games/PackManager.h"
#include "app/home/HomeNotification.h"
#include "app/home/NotificationCenter.h"
#include "engine/anim/Animator.h"
#include "engine/input/Input.h"
#include "engine/storage/DataFolder.h"

namespace {

// Starts each test on the "Main" screen with the bar shown and no popup open, and counts the
// presses that the closes play on a button of its own.
class HomePopups : public HomeTabFixture {
  protected:
    void SetUp() override {
        HomeTabFixture::SetUp();
        OpenHome();
        // The screen is static and outlives a test, so it is set anew here. ClosePopUp goes by it
        // when it decides whether the bar comes back.
        LandingManager::currentScreen = "Main";
        landing->EnableNav();
        // The call-to-action whose press the closes play, where each press stays visible: every
        // press enters its holder's "PressButton" state once.
        auto holder = ui::Panel(home->object(), "PressCounter").Size(300, 120);
        // This gives the holder its animator and the "PressButton" state, so it has to come before
        // the state is fetched below.
        LandingManager::AddPressAnimation(holder);
        home->badgeCTA = &ui::Button(holder, "Button").component();
        // The callback writes to this fixture, so the holder must not play a press after the
        // fixture is gone.
        holder.object().GetComponent<engine::Animator>()->GetState("PressButton")->OnEnter([this] { ++presses; });
        Step();
    }
    // The enum's values are the slot numbers that OpenPopUp takes: 0 is Milestone, 1
    // Notifications, 6 ForcedUnpair, 7 StreakLost, 8 CurrentStreak and 9 GoldenMilestone.
    bool Open(HomePopup slot) const { return Shown(home->popUpPanels[static_cast<int>(slot)]); }
    bool Dimmed() const { return home->popUpBG->enabled; }
    bool BarShown() const { return landing->nav->activeSelf(); }

    int presses = 0;
};

}  // namespace

// The close walks the slots in rising order. For each open popup it plays the press, waits about
// 0.9 seconds and hides it before going on, so the second press comes only once the first popup is
// gone.
TEST_F(HomePopups, CloseTakesThePopupsWithACallToActionOneAfterAnother) {
    home->OpenPopUp(0);
    home->OpenPopUp(8);
    EXPECT_TRUE(Dimmed());
    EXPECT_FALSE(BarShown());
    home->ClosePopUp(false);
    EXPECT_FALSE(Dimmed());  // at once, before any wait
    EXPECT_TRUE(BarShown());
    // The moments count from the close and lie just before and after each expected change.
    struct Moment {
        double at;
        bool milestone, streak;
        int presses;
    };
    double now = 0;
    // At 0.88 both popups are open after one press. At 0.92 the milestone is gone and the second
    // press has begun. At 1.82 the streak is gone too, and nothing more happens up to 3.
    for (auto m : {Moment{0.88, true, true, 1}, Moment{0.92, false, true, 2}, Moment{1.78, false, true, 2},
                   Moment{1.82, false, false, 2}, Moment{3, false, false, 2}}) {
        SCOPED_TRACE(m.at);
        // Only the time since the moment before is run: 0.88, then 0.04, then 0.86 and so on.
        RunFor(m.at - now);
        now = m.at;
        EXPECT_EQ(Open(HomePopup::Milestone), m.milestone);
        EXPECT_EQ(Open(HomePopup::CurrentStreak), m.streak);
        EXPECT_EQ(presses, m.presses);
    }
}

TEST_F(HomePopups, TheBarComesBackOnlyWhenLeavingForTheHomeScreen) {
    struct Case {
        const char* screen;
        bool toGame;
        bool bar;
    };
    // The bar stays away when the close leads to a game or when the chat is the current screen.
    // "Settings" counts like "Main".
    for (auto c : {Case{"Main", false, true}, Case{"Main", true, false}, Case{"Chat", false, false},
                   Case{"Settings", false, true}}) {
        SCOPED_TRACE(std::string(c.screen) + (c.toGame ? " to a game" : ""));
        LandingManager::currentScreen = c.screen;
        home->OpenPopUp(7);
        home->ClosePopUp(c.toGame);
        // Longer than the 0.9 seconds that one popup takes to close.
        RunFor(1);
        EXPECT_EQ(BarShown(), c.bar);
        EXPECT_FALSE(Open(HomePopup::StreakLost));
        EXPECT_FALSE(Dimmed());
    }
    // With nothing open the close ends at once.
    LandingManager::currentScreen = "Main";
    home->ClosePopUp(false);
    EXPECT_TRUE(BarShown());
    // One press for each of the four cases, and none for the close that found nothing open.
    EXPECT_EQ(presses, 4);
}

TEST_F(HomePopups, APopupOpenedDuringTheCloseStaysOpenOverItsBackground) {
    home->OpenPopUp(0);
    // This clears the background at once. The popup opened 0.3 seconds later dims it again, and
    // the end of the running close must not undo that.
    home->ClosePopUp(false);
    RunFor(0.3);
    home->OpenPopUp(9);  // the golden popup of a new level, later in the walk
    RunFor(3);
    EXPECT_FALSE(Open(HomePopup::Milestone));
    EXPECT_TRUE(Open(HomePopup::GoldenMilestone));
    EXPECT_TRUE(Dimmed());
    // Only the milestone's press: slot 9 was not open when the close began, so the walk passes it
    // by without a press.
    EXPECT_EQ(presses, 1);
}

TEST_F(HomePopups, CloseWithoutTimePressesEveryCallToActionAndClosesEverySlot) {
    home->OpenPopUp(1);  // the notification list has no call-to-action
    home->ClosePopUpWithoutTime(false);
    // The press is counted when the animator enters its state, which takes a step. All the presses
    // asked for before it count as one.
    Step();
    EXPECT_EQ(presses, 1);  // slots 0, 6, 7, 8 and 9 carry one, shown or not: the press plays
    for (const auto& slot : home->popUpPanels) EXPECT_FALSE(Shown(slot));
    EXPECT_FALSE(Dimmed());
    EXPECT_TRUE(BarShown());
}

TEST_F(HomePopups, OpeningAndClosingReportTheMilestoneNotificationsAndLostStreak) {
    struct Case {
        bool open;
        int index;
        const char* event;  // "" none
        const char* action;
        const char* key;
        const char* value;
    };
    for (auto c : {Case{true, 0, "Main", "open", "section", "Milestone"},
                   Case{true, 1, "Main", "open", "section", "Notifications"}, Case{true, 7, "", "", "", ""},
                   Case{true, 8, "", "", "", ""}, Case{false, 0, "Main", "close", "section", "Milestone"},
                   Case{false, 1, "Main", "close", "section", "Notifications"},
                   Case{false, 7, "Strikespopup", "Close", "Strikes", "0"}, Case{false, 8, "", "", "", ""}}) {
        SCOPED_TRACE(std::string(c.open ? "open " : "close ") + std::to_string(c.index));
        events.clear();
        // The close reports are called directly, so each slot's event is seen without the waits
        // and the walk of ClosePopUp. Slot 7 reports on closing only, and slot 8 not at all.
        c.open ? home->OpenPopUp(c.index) : home->ClosePopUpEvents(c.index);
        RunFor(0.1);
        if (!*c.event) {
            EXPECT_TRUE(events.empty());
            continue;
        }
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].name, c.event);
        std::map<std::string, std::string> params;
        // Values are compared as text, so the lost streak's number is read as "0". A missing key
        // gives an empty text and fails the comparison.
        for (const auto& [k, v] : events[0].parameters) params[k] = LudraAnalyticsManager::ValueText(v);
        EXPECT_EQ(params["actionName"], c.action);
        EXPECT_EQ(params[c.key], c.value);
    }
}

TEST_F(HomePopups, TappingTheCallToActionClosesThePopupAfterItsPress) {
    home->OpenPopUp(6);
    RunFor(0.5);
    auto* button = home->popUpPanels[6]->Find("main_cta_button/Button");
    ASSERT_TRUE(button);
    ASSERT_TRUE(engine::Input::Tap(*button).received());
    // The tap starts the same timed close as ClosePopUp: after 0.5 seconds the popup is still
    // open, and after 1 second, past the 0.9 of the press, it is closed.
    RunFor(0.5);
    EXPECT_TRUE(Open(HomePopup::ForcedUnpair));
    RunFor(0.5);
    EXPECT_FALSE(Open(HomePopup::ForcedUnpair));
    EXPECT_EQ(presses, 1);
}

// The level is the last target that the points have reached, and the bar fills by the share of the
// way to the next one: 85 points lie 35 into the 70 between 50 and 120, so 0.5.
TEST_F(HomePopups, TheLevelFollowsTheCouplesPointsUpToAFullBarAtTheTop) {
    // The index is the level, and the entry is the points needed to reach it. The first must be 0
    // so that a couple without points has a level.
    const std::vector<int> ten{0, 50, 120, 200, 300, 420, 560, 720, 900, 1100};
    struct Case {
        std::vector<int> targets;
        int points;
        // With -1 the couple's points are shown. A 0 is shown in their place, while the name, the
        // target and the bar still follow the real points: 1100 points show "0/1100" with a full
        // bar.
        int settedXP;
        const char* name;
        const char* progress;
        float fill;
    };
    // At the top there is no next target, so the last one is shown and the bar is full. This also
    // covers the ladder of a single 0, where a share would mean dividing by zero.
    const Case cases[] = {
        {ten, 0, -1, "Spark", "0/50", 0},
        {ten, 30, -1, "Spark", "30/50", 0.6f},
        {ten, 50, -1, "First dates", "50/120", 0},  // a target reached is that level
        {ten, 85, -1, "First dates", "85/120", 0.5f},
        {ten, 900, -1, "Unbreakable", "900/1100", 0},    // level 8
        {ten, 1100, -1, "Unbreakable", "1100/1100", 1},  // level 9, the top: named as level 8, full
        {ten, 5000, -1, "Unbreakable", "5000/1100", 1},
        {ten, 300, 0, "Team", "0/420", 0},  // after a reset the points show as 0
        {ten, 1100, 0, "Unbreakable", "0/1100", 1},
        // A shorter ladder tops out at its last entry.
        {{0, 50, 120}, 500, -1, "Getting close", "500/120", 1},
        {{0, 50, 120}, 60, -1, "First dates", "60/120", 1.f / 7},
        {{0}, 0, -1, "Spark", "0/0", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.points) + " points over " + std::to_string(c.targets.size()) + " levels");
        // The ladder and the points are both replaced before the calculation reads them, so no
        // case depends on the one before.
        landing->coupleLevels.clear();
        for (int target : c.targets) landing->coupleLevels.push_back({"", target});
        landing->combainedXPoints = c.points;
        home->CalculateCoupleLevel(c.settedXP);
        for (const auto* view : {&home->milestoneView, &home->goldenView}) {
            EXPECT_EQ(Text(view->name), c.name);
            EXPECT_EQ(Text(view->progress), c.progress);
            EXPECT_NEAR(view->bar->fillAmount, c.fill, 1e-5);
            EXPECT_EQ(Text(view->callToAction), "Keep playing together");
        }
        EXPECT_EQ(Text(home->levelBadgeName), c.name) << "the level chip beside today's plan";
    }
}

TEST_F(HomePopups, ANotificationRowOpensItsPollOrItsGameAndTheBarStaysHidden) {
    SignIn();
    HttpResponse<VelmorClass::LocalizedPoleClass> poll;
    poll.Success = true;
    poll.Payload = VelmorClass::LocalizedPoleClass{};
    poll.Payload->id = 301;
    // Today's poll is set by hand with the id that the poll row carries, 301.
    home->todayPoll = poll;
    engine::SceneObject::Create("Packs").AddComponent<PackManager>();  // the game screen's opener
    Step();
    auto* center = NotificationCenter::Instance.Get();
    auto* dashboard = MainManager::Instance.Get();
    ASSERT_TRUE(center);
    ASSERT_TRUE(dashboard);
    ASSERT_TRUE(PackManager::Instance);
    struct Case {
        const char* type;
        int id;
        const char* event;  // what the open reports, besides the panel's own event
    };
    for (auto c : {Case{"DailyPoll", 301, "Main"}, Case{"Game", 1101, "featured"}}) {
        SCOPED_TRACE(c.type);
        NotificationCenter::Notification row;
        row.notificationType = c.type;
        row.notificationTitle = {{"English", "Card from {Player2}"}};
        row.notificationDate = DateText::GeneralNow();
        row.notificationGameId = c.id;
        NotificationCenter::NotificationList list;
        list.notifications = {row};
        // Rows reach the panel through the file: it is written first, then CheckFile reads it.
        // Each case overwrites the list, so exactly one row is expected below.
        engine::DataFolder::Write(NotificationCenter::kFilePath, engine::json::ToPlainJson(list));
        center->CheckFile();
        // The featured game has the id of the game row, 1101.
        home->targetID = 1101;
        LandingManager::currentScreen = "Main";
        landing->EnableNav();
        home->OpenPopUp(1);
        RunFor(0.5);
        ASSERT_EQ(center->newNotificationParent->children().size(), 1u);
        auto* shown = center->newNotificationParent->children().front()->GetComponent<HomeNotification>();
        // Opening the notification panel reported a "Main" open of its own. It is dropped here so
        // that the poll row's event is counted once.
        events.clear();
        ASSERT_TRUE(engine::Input::Tap(shown->notificationButton->object()).received());
        Settle();
        EXPECT_FALSE(Open(HomePopup::Notifications));
        // The current screen is "Main", yet the bar stays hidden, because the row leads on to a
        // floating panel and not back to the page.
        EXPECT_FALSE(BarShown());
        EXPECT_EQ(EventCount(c.event, "open"), 1);
        if (std::string(c.type) == "DailyPoll") {
            EXPECT_EQ(dashboard->currentfloating.Get(), dashboard->floatingPoll.Get());
            EXPECT_EQ(EventCount("dailypoll", "open"), 1);
        } else {
            EXPECT_EQ(dashboard->currentfloating.Get(), dashboard->floatingPackResults.Get());
            ASSERT_TRUE(PackManager::Instance->openedGame);
            EXPECT_EQ(PackManager::Instance->openedGame->id, 1101);
            EXPECT_TRUE(PackManager::Instance->openedAsReplay);
        }
        // The floating panel is closed and settled before the next case, which expects a different
        // one to be current.
        dashboard->CloseFloating();
        Settle();
    }
}
