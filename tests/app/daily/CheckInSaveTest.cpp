// Saving the day's mood: which slot of the week's record it fills, what it keeps of the partner's,
// the rewards, failures and retries, the day in use and the reset after a new pairing.
#include "support/app/daily/CheckInFixture.h"
#include "app/core/GameData.h"
#include "app/core/PrefKeys.h"
#include "engine/storage/Prefs.h"

namespace {

class CheckInSave : public CheckInFixture {
  protected:
    // My list and the partner's list of the stored record, by this phone's slot.
    nlohmann::json Mine(const nlohmann::json& doc, bool meFirst) const {
        return doc[meFirst ? "user1_answer" : "user2_answer"];
    }
};

TEST_F(CheckInSave, TheFirstSaveOfAWeekFillsOnlyTheSaversSlot) {
    struct Case {
        const char* who;
        bool meFirst, stranger;
        const char* mySlot;
        const char* otherSlot;
    };
    // A user who is in neither place of the relation writes to the second slot, even though
    // meFirst is true in that case.
    for (auto c : {Case{"first in the relation", true, false, "user1_answer", "user2_answer"},
                   Case{"second in the relation", false, false, "user2_answer", "user1_answer"},
                   Case{"in neither place", true, true, "user2_answer", "user1_answer"}}) {
        SCOPED_TRACE(c.who);
        world().Reset();
        // The component outlives the world's reset, so its answered flag from the case before must
        // be cleared or the next save would start from an answered day.
        checkIn->anseredToday = false;
        Couple(c.meFirst, c.stranger);
        WeekKnown();
        Open();
        Save(3, "long day at work", false);

        auto stored = Stored();
        ASSERT_EQ(stored.size(), 1u);
        const auto& doc = stored[0];
        EXPECT_EQ(doc["quiz"], std::to_string(kWeek));
        EXPECT_EQ(doc["relation"], std::to_string(relationId));
        // The partner's slot stays null rather than becoming a week of -1 moods, so "has no list"
        // can still be told from "skipped each day".
        EXPECT_TRUE(doc[c.otherSlot].is_null());
        const auto& mine = doc[c.mySlot];
        ASSERT_EQ(mine.size(), 7u);
        for (int d = 0; d < 7; ++d) {
            EXPECT_EQ(mine[d]["answerId"], d);
            // Only the day in use takes the mood; the other six entries are written too, with -1.
            EXPECT_EQ(mine[d]["questionId"], d == 0 ? 3 : -1) << "day " << d;  // a Monday
        }
        EXPECT_EQ(mine[0]["tellMe"], "long day at work");
        EXPECT_EQ(mine[0]["showMe"], false);
    }
}

TEST_F(CheckInSave, ASaveKeepsThePartnersListAsStored) {
    Couple();
    WeekKnown();
    // Moods, texts and shared flags, in that order: the partner's Monday is a private answer with
    // a text.
    auto theirs = Days({2, -1, -1, -1, -1, -1, -1}, {"a walk at lunch"}, {false});
    PutRecord(nullptr, theirs);
    Open();
    Save(1, "pancakes");

    auto stored = Stored();
    ASSERT_EQ(stored.size(), 1u);
    // The whole list is compared, so a changed text or shared flag would fail as well as a changed
    // mood.
    EXPECT_EQ(stored[0]["user2_answer"], theirs);
    EXPECT_EQ(stored[0]["user1_answer"][0]["questionId"], 1);
    EXPECT_EQ(stored[0]["user1_answer"][0]["tellMe"], "pancakes");
    EXPECT_EQ(stored[0]["user1_answer"][0]["showMe"], true);
}

TEST_F(CheckInSave, RewardsComeOnceADayAndOnlyForADayWithoutAMood) {
    Couple();
    WeekKnown();
    Open();
    // A second tap while the save runs is ignored.
    ASSERT_TRUE(engine::Input::Tap(*checkIn->saveAndAnswerBTN).received());
    // This runs while the save begun by the tap above may still be pending; one event, one record
    // and a single reward of 2 points show that the two did not add up.
    Save(0);
    EXPECT_EQ(EventCount("checkin", "save"), 1);
    EXPECT_EQ(Stored().size(), 1u);
    EXPECT_EQ(landing->xPoints, 2);
    EXPECT_TRUE(CheckInTicked());
    EXPECT_EQ(engine::Prefs::GetInt(PrefKeys::StreakCount), 1);

    // A later run of the app the same day may change the mood, but earns nothing more.
    checkIn->anseredToday = false;
    checkIn->ButtonClick(4);
    checkIn->AnswerQuestion();
    Settle(3.0);
    EXPECT_EQ(Stored()[0]["user1_answer"][0]["questionId"], 4);
    EXPECT_EQ(landing->xPoints, 2);
}

TEST_F(CheckInSave, AFailedSaveEarnsNothingAndCanBeRetried) {
    Couple();
    WeekKnown();
    Open();
    // No record exists yet, so the first save goes through the create path. The fault hits one
    // request: the second Save below succeeds without anything being lifted.
    world().InjectFault("/velmor/history/create", {});
    Save(2);
    EXPECT_TRUE(Stored().empty());
    EXPECT_EQ(landing->xPoints, 0);
    EXPECT_FALSE(CheckInTicked());
    EXPECT_FALSE(engine::Prefs::HasKey(PrefKeys::StreakCount));
    // The flag has to stay false after a failure, since a set flag would make the day look
    // answered and block the retry.
    EXPECT_FALSE(checkIn->anseredToday);

    Save(2);
    ASSERT_EQ(Stored().size(), 1u);
    EXPECT_EQ(Stored()[0]["user1_answer"][0]["questionId"], 2);
    EXPECT_EQ(landing->xPoints, 2);
}

TEST_F(CheckInSave, PastMidnightTheNextDayCanBeSaved) {
    Couple();
    WeekKnown();
    // The clock is moved after the couple and week are set up, and both times lie in the same
    // week, so the two saves share one record.
    engine::Clock::SetLocal("2026-03-02 23:58:00");  // Monday
    Open();
    Save(1);
    engine::Clock::SetLocal("2026-03-03 00:05:00");  // Tuesday
    Open();
    EXPECT_TRUE(Shown(checkIn->checkInQuestion.Get())) << "Tuesday is asked for";
    Save(3);

    auto mine = Stored()[0]["user1_answer"];
    // Tuesday's save fills index 1 and leaves Monday's mood in index 0; each day earns its own 2
    // points, 4 in all.
    EXPECT_EQ(mine[0]["questionId"], 1);
    EXPECT_EQ(mine[1]["questionId"], 3);
    EXPECT_EQ(landing->xPoints, 4);
}

TEST_F(CheckInSave, ARemoteDayOfThreeMakesThursdayTheDayInUse) {
    Couple();
    WeekKnown();
    // Index 3 counted from Monday. The device's own day is still Monday, so its slot staying at -1
    // shows that the remote day replaced it for both the question and the save.
    Remote(R"({"toDay":3})");
    Open();
    auto thursday = GlobalDataStore::GetLoc((*home->dailyCheckInRespone->content)[3].question, "English");
    EXPECT_EQ(checkIn->questiontext->text(), thursday);
    Save(0);
    auto mine = Stored()[0]["user1_answer"];
    EXPECT_EQ(mine[3]["questionId"], 0);
    EXPECT_EQ(mine[0]["questionId"], -1);
}

// WeekKnown is left out here on purpose of the case: without a week there is no record to read or
// write, so Save must neither send a request nor mark the day answered.
TEST_F(CheckInSave, NothingTouchesTheServiceBeforeTheWeekIsKnown) {
    Couple();
    Open();
    Save(1);
    EXPECT_TRUE(Stored(-1).empty());
    EXPECT_EQ(api->getDailyCheckInAnswerListRequest, 0);
    EXPECT_EQ(landing->xPoints, 0);
    EXPECT_FALSE(checkIn->anseredToday);
}

TEST_F(CheckInSave, ThePairingResetClearsThisWeeksRecordOnceTheWeekIsKnown) {
    Couple();
    PutRecord(Days({1, 2, -1, -1, -1, -1, -1}), Days({0, -1, -1, -1, -1, -1, -1}));
    // A record of another week for the same couple, there to show that the reset is limited to the
    // current week.
    PutRecord(Days({4, -1, -1, -1, -1, -1, -1}), nullptr, 137);
    // A choice other than 0 and a set flag make the effects of the reset visible later.
    checkIn->ButtonClick(3);
    checkIn->anseredToday = true;

    checkIn->ResetDailyCheckIn();
    Settle(1.0);
    EXPECT_TRUE(checkIn->anseredToday) << "waits for the week";
    // The first try cannot save the cleared week: nothing changes, here or on the service.
    world().InjectFault("/velmor/history/put", {});
    WeekKnown();
    Settle(1.0);
    // The local state changes only after the service has taken the cleared week, so after a
    // failure the flag, the choice and the stored moods agree with each other.
    EXPECT_TRUE(checkIn->anseredToday);
    EXPECT_EQ(Stored()[0]["user1_answer"][0]["questionId"], 1);
    EXPECT_EQ(checkIn->currentChoice, 3);

    checkIn->ResetDailyCheckIn();
    // The flag is the sign that the save went through, so the checks below wait for it instead of
    // for a fixed time.
    RunUntil([&] { return !checkIn->anseredToday; });

    EXPECT_TRUE(Stored()[0]["user1_answer"].is_null());
    EXPECT_TRUE(Stored()[0]["user2_answer"].is_null());
    EXPECT_EQ(Stored(137)[0]["user1_answer"][0]["questionId"], 4) << "another week is left alone";
    EXPECT_TRUE(Shown(checkIn->checkInQuestion.Get()));
    EXPECT_FALSE(Shown(checkIn->checkInResult.Get()));
    EXPECT_EQ(checkIn->currentChoice, 0);
}

}  // namespace
