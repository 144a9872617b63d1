// The streak on the calendar: counting, losing, the badge and the evening reminder at the world.
#include "support/app/home/PushScene.h"
#include "app/core/LxLocManager.h"
#include "engine/core/Clock.h"
#include "engine/ui/Label.h"

namespace {

// The helpers read and write the stored preferences directly, so a test can plant any past state
// and then see what the page saved, separately from what its labels show.
class Streaks : public PushScene {
  protected:
    // A null lastDay leaves the date key as it was instead of clearing it. A caller that means "no
    // activity yet" has to delete the key first, as the table test below does for each case.
    void Store(std::optional<std::string> lastDay, int count) {
        engine::Prefs::SetInt(PrefKeys::StreakCount, count);
        if (lastDay) engine::Prefs::SetString(PrefKeys::LastDateStreak, *lastDay);
    }
    // The default of -1 is a count no case expects, so a missing key cannot pass for a streak of
    // 0.
    int Count() const { return engine::Prefs::GetInt(PrefKeys::StreakCount, -1); }
    std::string Day() const { return engine::Prefs::GetString(PrefKeys::LastDateStreak, "(none)"); }
    // Counts the recorded "Strikespopup" events and, as a side effect, leaves the "Strikes" value
    // of the last one in lostCount. With no match lostCount keeps its old text, so check the
    // returned number before reading it.
    int LostEvents() const {
        int n = 0;
        for (const auto& e : events) {
            if (e.name != "Strikespopup") continue;
            for (const auto& [k, v] : e.parameters) {
                if (k == "Strikes") lostCount = LudraAnalyticsManager::ValueText(v);
            }
            ++n;
        }
        return n;
    }
    // Mutable because LostEvents() is const yet hands its second result back through this field.
    mutable std::string lostCount;
};

}  // namespace

// Each case plants a count and a date, may run the loss check through StartStreaks(), then records
// one activity through CheckingStreaks(). The page object is shared by all the cases, so whatever
// one of them changes has to be put back before the next.
TEST_F(Streaks, CountsOneActivityPerCalendarDayAndLosesAfterAMissedDay) {
    struct Case {
        const char* name;
        const char* zone;
        const char* now;
        std::optional<std::string> lastDay;
        int count;
        bool start;  // the home page starts (the loss check) before the day's activity
        // Without a start, afterStart is simply the stored count. The first case also needs the
        // label to read 0 untouched, which holds because it runs before any other case has written
        // a number there.
        int afterStart, afterActivity;
        bool lost;
    };
    // A loss stores today as the last day, so the activity that follows counts as a second one on
    // the same day: 9 drops to 0 and stays 0. A date that cannot be read or lies ahead is no loss,
    // and the activity still adds one, 3 to 4. In the Berlin loss, dividing 47 hours by 24 would
    // give one day and wrongly keep the streak, so days must be compared by calendar date.
    const Case cases[] = {
        {"first activity ever", "UTC", "2024-05-10 09:00:00", std::nullopt, 0, false, 0, 1, false},
        {"next day", "UTC", "2024-05-10 09:00:00", "2024-05-09", 4, true, 4, 5, false},
        {"same day", "UTC", "2024-05-10 09:00:00", "2024-05-10", 4, true, 4, 4, false},
        {"two days later", "UTC", "2024-05-10 09:00:00", "2024-05-08", 9, true, 0, 0, true},
        {"no date", "UTC", "2024-05-10 09:00:00", "soon", 3, true, 3, 4, false},
        {"a future day", "UTC", "2024-05-10 09:00:00", "2024-05-12", 3, true, 3, 4, false},
        // 30 and 31 March are two calendar days, though summer time makes them 47 hours.
        {"two days across summer time", "Europe/Berlin", "2024-04-01 00:30:00", "2024-03-30", 6, true, 0, 0,
         true},
        {"one day across summer time", "Europe/Berlin", "2024-03-31 23:30:00", "2024-03-30", 6, true, 6, 7,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both keys go first because Store() does not erase a date, and "first activity ever"
        // depends on there being none.
        engine::Prefs::DeleteKey(PrefKeys::StreakCount);
        engine::Prefs::DeleteKey(PrefKeys::LastDateStreak);
        // Events, the loss panel and the flag survive from the case before. Left alone, an old
        // event or an open panel would satisfy or spoil the checks below.
        events.clear();
        home->popUpPanels[7]->SetActive(false);
        home->showCurrentStreak = false;
        // The zone comes before the local time, since the same wall clock text means a different
        // instant in each zone.
        engine::Clock::SetZone(c.zone);
        engine::Clock::SetLocal(c.now);
        Store(c.lastDay, c.count);
        // Taken once the clock is set. The losing cases run about five seconds further on, but
        // none starts close enough to midnight for the day to change.
        std::string today = DateText::LocalDay(0);

        if (c.start) home->StartStreaks();
        EXPECT_EQ(Count(), c.afterStart);
        EXPECT_EQ(home->streaksText->text(), std::to_string(c.afterStart));
        EXPECT_EQ(Shown(home->popUpPanels[7]), c.lost);
        if (c.lost) {
            EXPECT_EQ(Day(), today);
            // The two runs bracket a delay of about five seconds: nothing is reported at 4.9 s and
            // exactly one event at 5.1 s.
            RunFor(4.9);
            EXPECT_EQ(LostEvents(), 0);
            RunFor(0.2);
            EXPECT_EQ(LostEvents(), 1);
            // The event carries the streak that was lost, such as "9", although the stored count
            // is already 0 by then.
            EXPECT_EQ(lostCount, std::to_string(c.count));
        }

        home->CheckingStreaks();
        EXPECT_EQ(Count(), c.afterActivity);
        EXPECT_EQ(home->streaksText->text(), std::to_string(c.afterActivity));
        EXPECT_EQ(Day(), today);
        // The flag goes up only when the activity really raised the count. A second activity on
        // one day, or one on the day of a loss, leaves it down.
        EXPECT_EQ(home->showCurrentStreak, c.afterActivity > c.afterStart);
    }
    // The clock's zone is static and would otherwise carry over into whatever test runs next.
    engine::Clock::SetZone("UTC");
}

TEST_F(Streaks, TheBadgeWidensWithTheDigitsUpToThree) {
    // The badge is the parent of the number's label, so resizing it must leave the label's own
    // object alone as the place to read the text.
    auto& badge = *home->streaksText->object().parent();
    struct Case {
        int count;
        float width, height;
    };
    // One digit gives 147, two 171 and three 207, with the height fixed. The order matters for the
    // last case: 1000 sets no size and passes because 365 has just left the badge at 207.
    for (auto [count, width, height] :
         {Case{7, 147, 78}, Case{42, 171, 78}, Case{365, 207, 78}, Case{1000, 207, 78}}) {
        SCOPED_TRACE(count);
        engine::Prefs::SetInt(PrefKeys::StreakCount, count);
        home->updateSteak();
        EXPECT_EQ(home->streaksText->text(), std::to_string(count));
        EXPECT_EQ(engine::Vec2(badge.Rect().sizeDelta).x, width);
        EXPECT_EQ(engine::Vec2(badge.Rect().sizeDelta).y, height);
    }
    // Four digits leave whatever size the badge had.
    badge.Rect().sizeDelta = engine::Vec2{300, 90};
    // The count is still 1000 here. The width of 300 is one that no digit count produces, so
    // finding it afterwards proves that the size was not written at all.
    home->updateSteak();
    EXPECT_EQ(engine::Vec2(badge.Rect().sizeDelta).x, 300);
}

TEST_F(Streaks, TheCurrentStreakPopupShowsTheCount) {
    LxLocManager::LoadTable(std::string(VELMOR_SOURCE_DIR) + "/content/localisation.json");
    LxLocManager::SetLanguage("English");
    struct Case {
        int count;
        const char* words;
    };
    // The singular belongs to exactly 1, while 0 takes the plural like 12.
    for (auto [count, words] : {Case{12, "days in a row"}, Case{1, "day in a row"}, Case{0, "days in a row"}}) {
        SCOPED_TRACE(count);
        engine::Prefs::SetInt(PrefKeys::StreakCount, count);
        home->OpenCurrentStreak();
        EXPECT_EQ(home->currentStreakText->text(), std::to_string(count));
        auto* days = home->currentStreakText->object().parent()->Find("Days");
        ASSERT_TRUE(days);
        EXPECT_EQ(days->GetComponent<engine::Label>()->text(), words);
        EXPECT_TRUE(Shown(home->popUpPanels[8]));
    }
    // The table is static, so it is emptied again for the tests that follow.
    LxLocManager::SetTable({});
}

// Follows one reminder from the activity that asks for it, through the request the service stored,
// to its arrival on the device.
TEST_F(Streaks, TheReminderIsDueAt2115OfTheNextLocalDayAndArrivesThen) {
    const std::string device = OwnDevice();
    struct Case {
        const char* zone;
        const char* now;
        const char* sendAfter;  // UTC, as the service reads it
        int delay;
    };
    // At 23:50 the next day's 21:15 is 21 h 25 min away, or 77100 s. Twenty minutes later the date
    // has changed, so "next day" moves on as well and the wait grows to 45 h 5 min. In Berlin the
    // clock face also shows 21 h 25 min, but one of those hours is skipped, leaving 20 h 25 min or
    // 73500 s.
    const Case cases[] = {
        {"America/New_York", "2024-05-10 23:50:00", "Sunday, 12 May 2024 01:15:00", 21 * 3600 + 25 * 60},
        {"America/New_York", "2024-05-11 00:10:00", "Monday, 13 May 2024 01:15:00", 45 * 3600 + 5 * 60},
        // Summer time starts in the night: the evening is an hour nearer.
        {"Europe/Berlin", "2024-03-30 23:50:00", "Sunday, 31 March 2024 19:15:00", 20 * 3600 + 25 * 60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.now);
        engine::Clock::SetZone(c.zone);
        engine::Clock::SetLocal(c.now);
        // The service keeps a clock of its own. It is set to the app's instant so that both agree
        // on what lies in the future.
        pushService->SetNowMs(engine::Clock::UnixMillis());
        // The wait below ends as soon as an id is stored, so the id from the previous case must be
        // gone or it would end at once.
        engine::Prefs::DeleteKey(PrefKeys::NotificationReady9am);
        size_t before = Pushes().size();
        home->CheckingStreaks();
        ASSERT_TRUE(
            RunUntil([&] { return !engine::Prefs::GetString(PrefKeys::NotificationReady9am).empty(); }));
        // The log is not cleared between cases. A count of 1 still works because the three delays
        // all differ.
        EXPECT_EQ(
            log().Count("Schedule Notification for next streak with time/date: " + std::to_string(c.delay) +
                        " and tempID: " + AppSettings::PushTemplateId("StreakReminder")),
            1);
        auto pushes = Pushes();
        ASSERT_EQ(pushes.size(), before + 1);
        const std::string id = engine::Prefs::GetString(PrefKeys::NotificationReady9am);
        nlohmann::json sent;
        // The new request is looked up by the stored id, so the check does not depend on the order
        // in which the service lists them.
        for (const auto& p : pushes) {
            if (p["id"] == id) sent = p;
        }
        ASSERT_FALSE(sent.is_null());
        EXPECT_EQ(sent["template_id"], AppSettings::PushTemplateId("StreakReminder"));
        EXPECT_EQ(sent["include_player_ids"], nlohmann::json::array({device}));
        EXPECT_EQ(sent["data"], nlohmann::json({{"actionID", "0"}}));
        auto due = world::PushService::ParseSendAfter(c.sendAfter);
        ASSERT_TRUE(due);
        EXPECT_EQ(sent["send_after"], *due);

        // Delivered on the world's clock at that moment, not before.
        pushService->SetNowMs(*due - 1000);
        EXPECT_EQ(pushService->NotificationStatus(id), "scheduled");
        pushService->SetNowMs(*due);
        EXPECT_EQ(pushService->NotificationStatus(id), "sent");
        // The service marking it as sent is not enough. The app receives it some frames later, so
        // the harness is pumped until the same id turns up there.
        ASSERT_TRUE(testing_support::PumpUntil(harness(), [&] {
            for (const auto& n : NotificationManager::Push().Received()) {
                if (n.id == id) return true;
            }
            return false;
        }));
    }
    engine::Clock::SetZone("UTC");
}

TEST_F(Streaks, OverlappingActivitiesLeaveOneReminderAndAFailedSendKeepsTheOld) {
    OwnDevice();
    engine::Clock::SetLocal("2024-05-10 12:00:00");
    pushService->SetNowMs(engine::Clock::UnixMillis());
    // The first activity leaves one stored id, which the later ones then have to replace.
    home->CheckingStreaks();
    ASSERT_TRUE(RunUntil([&] { return !engine::Prefs::GetString(PrefKeys::NotificationReady9am).empty(); }));
    const std::string first = engine::Prefs::GetString(PrefKeys::NotificationReady9am);

    // Two activities before either answer: each replaces the one stored when its answer comes.
    home->CheckingStreaks();
    home->CheckingStreaks();
    // Three requests and two cancellations leave one reminder. It also shows that a repeated
    // activity on the same day sends again, though it does not raise the count.
    ASSERT_TRUE(RunUntil([&] { return log().Count("Canceled notification") == 2; }));
    auto scheduled = Scheduled();
    ASSERT_EQ(scheduled.size(), 1u);
    // Either answer may come last, so the test asks the service which reminder is left and expects
    // the stored id to match it. A mismatch would leave a reminder that the app could no longer
    // cancel.
    EXPECT_EQ(engine::Prefs::GetString(PrefKeys::NotificationReady9am), scheduled[0]);
    EXPECT_NE(scheduled[0], first);
    EXPECT_EQ(pushService->NotificationStatus(first), "cancelled");

    // A send the service refuses cancels nothing.
    world().InjectFault("/push/api/v1/notifications", world::Fault{world::Fault::Kind::Fail, 1});
    home->CheckingStreaks();
    ASSERT_TRUE(
        RunUntil([&] { return log().Contains("An error occurred while sending the notification: "); }));
    // A cancellation that must not happen cannot be waited for, so half a second is given for a
    // wrong one to show up.
    RunFor(0.5);
    EXPECT_EQ(Scheduled(), scheduled);
    EXPECT_EQ(engine::Prefs::GetString(PrefKeys::NotificationReady9am), scheduled[0]);
}
