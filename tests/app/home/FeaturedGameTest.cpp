// The featured game: the chooser over the remote "targetGame" list, and the check of who has
// played the game of the week once the featured id has settled.
#include "support/app/home/HomeTabFixture.h"
#include "engine/core/Time.h"

namespace {

// Runs the chooser and the completion check on a home page whose remote config, clock and saved
// preferences are set by the test.
class FeaturedGame : public HomeTabFixture {
  protected:
    // The order matters, because a weekday picks its game by position counted from Monday as 0:
    // Thursday is 3 and gives 12101.
    static constexpr const char* kWeek = "[1101,4101,9101,12101,13101,3101,8101]";
    // Returns the reason of the first devEvent that carries one, or an empty string. Older events
    // would hide a newer reason, so the list has to be cleared before the call under test.
    std::string DevEventReason() const {
        for (const auto& e : events) {
            if (e.name != "devEvent") continue;
            for (const auto& [k, v] : e.parameters) {
                if (k == "exceptionDes") return LudraAnalyticsManager::ValueText(v);
            }
        }
        return "";
    }
};

}  // namespace

// The chooser walks the remote list for a game not yet completed. When it finds none it falls back
// to a game that depends on the weekday, and a list it cannot use leaves the card alone and
// reports a devEvent.
TEST_F(FeaturedGame, TheChooserShowsTheFirstGameNotCompletedOrFallsBackByWeekday) {
    SignIn();
    struct Case {
        const char* what;
        const char* now;
        const char* list;
        std::vector<int> completed;
        const char* savedDate;  // "" none
        int targetID;           // 2102: the card was left as it was
        const char* description;
        const char* devEvent;   // the start of the reported reason, "" none
    };
    // In the "all done" cases the completed ids are the first five of kWeek. That is enough to
    // bring the weekday fallback, although 3101 and 8101 are not among them. The short list shows
    // the fallback with two entries: Thursday still gives 4101 without a report, and Sunday gives
    // 4101 with one.
    const Case cases[] = {
        {"none completed", "2026-12-24 10:00:00", kWeek, {}, "", 1101, "Who is more likely to pla ...", ""},
        {"the first completed today", "2026-12-24 10:00:00", kWeek, {1101}, "2026-12-24 08:00:00", 2102,
         "Do you find it easy to te ...", ""},
        {"the first completed before", "2026-12-24 10:00:00", kWeek, {1101}, "2026-12-20 08:00:00", 4101,
         "Would you like to live in ...", ""},
        {"all done, Monday", "2026-12-21 10:00:00", kWeek, {1101, 4101, 9101, 12101, 13101}, "2026-12-20 08:00:00",
         1101, "Who is more likely to pla ...", ""},
        {"all done, Wednesday", "2026-12-23 10:00:00", kWeek, {1101, 4101, 9101, 12101, 13101},
         "2026-12-20 08:00:00", 1101, "Who is more likely to pla ...", ""},
        {"all done, Thursday", "2026-12-24 10:00:00", kWeek, {1101, 4101, 9101, 12101, 13101},
         "2026-12-20 08:00:00", 4101, "Would you like to live in ...", ""},
        {"all done, Sunday", "2026-12-27 10:00:00", kWeek, {1101, 4101, 9101, 12101, 13101}, "2026-12-20 08:00:00",
         13101, "Who is more likely to eat ...", ""},
        {"a short list, Thursday", "2026-12-24 10:00:00", "[1101,4101]", {1101, 4101}, "2026-12-20 08:00:00", 4101,
         "Would you like to live in ...", ""},
        {"a short list, Sunday", "2026-12-27 10:00:00", "[1101,4101]", {1101, 4101}, "2026-12-20 08:00:00", 4101,
         "Would you like to live in ...", "This week game or its data is Null! Json: {\"data\": [1101,4101]}"},
        {"an empty list", "2026-12-24 10:00:00", "[]", {}, "", 2102, "Do you find it easy to te ...",
         "This week game or its data is Null! Json: {\"data\": []}"},
        {"no list", "2026-12-24 10:00:00", "\"soon\"", {}, "", 2102, "Do you find it easy to te ...",
         "Json is Invalid! Json: {\"data\": soon}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a fresh page with the quiz of the week on the card.
        Restart();
        // The saved date is judged against this day. With 1101 completed at 08:00 on the 24th the
        // card stays at 2102 for the rest of that day, while a date of the 20th lets it move on to
        // 4101.
        engine::Clock::SetLocal(c.now);
        SetConfig(Config(21, -1, c.list));
        StartHome();
        // Without this starting value, an expected 2102 would not show that the chooser left the
        // card as it was.
        ASSERT_EQ(home->targetID, 2102);
        // Set after the page has started, so the start itself cannot have used these completed
        // games.
        GameData::completedGames = c.completed;
        if (*c.savedDate) {
            engine::Prefs::SetString(PrefKeys::FeatureGameSavedDate, c.savedDate);
        } else {
            // An empty savedDate in the table means that the key is missing, not that an empty
            // string is stored.
            engine::Prefs::DeleteKey(PrefKeys::FeatureGameSavedDate);
        }
        events.clear();
        home->FeatureGameFromRC();
        Settle();
        EXPECT_EQ(home->targetID, c.targetID);
        // The shortened description has to agree in three places: the card, the quiz item and the
        // saved plan record.
        EXPECT_EQ(Text(home->targetGameDes), c.description);
        EXPECT_EQ(Text(home->quizItemText), c.description);
        EXPECT_EQ(PlanRecord().targetGameDescription, c.description);
        EXPECT_EQ(DevEventReason(), c.devEvent);
    }
}

// The second argument of Config is the remote weekday. A value of 1 picks entry 1, 4101, while -1
// and 7 lie outside 0 to 6 and give way to the calendar's Thursday.
TEST_F(FeaturedGame, ARemoteWeekdayOutsideTheWeekFollowsTheCalendar) {
    SignIn();
    StartHome();
    struct Case {
        int toDay;
        const char* list;
        int gameOfToday;
    };
    // Thursday: entry 3 of the week.
    for (auto c : {Case{-1, kWeek, 12101}, Case{1, kWeek, 4101}, Case{7, kWeek, 12101}, Case{-1, "[1101,4101]", 0}}) {
        SCOPED_TRACE(std::to_string(c.toDay) + " " + c.list);
        // Clears the game of the previous case. In the last case Thursday's entry 3 does not exist
        // in a list of two, and the expected 0 shows that nothing was written.
        home->gameOfToday = 0;
        SetConfig(Config(21, c.toDay, c.list));
        home->FeatureGameFromRC();
        Settle();
        EXPECT_EQ(home->gameOfToday, c.gameOfToday);
    }
}

// The check of who has played waits until the featured id is known, and then for a delay. Calls
// from chat cards count only after that first check.
TEST_F(FeaturedGame, WhoHasPlayedIsCheckedOnceTheFeaturedGameHasSettled) {
    SignIn();
    Play(2102, relation.id, "", "2026-12-24 08:00:00");  // Ben has played the quiz today
    OpenHome().InitHomePage(false);
    // A chat card before the page's first check changes nothing.
    home->CheckGameOfTheWeekCompletion(2102, true);
    ASSERT_TRUE(RunUntil([&] { return home->targetID == 2102; }));
    const double settled = engine::Time::time;
    // The marks read "010" when just the partner has played and "001" when both have, which the
    // plan record and the quiz's done state confirm below.
    ASSERT_TRUE(RunUntil([&] { return Marks(home->partnerAnswerGameOfTheWeek) == "010"; }));
    const double checked = engine::Time::time;
    // The lower bound proves that the check does not run at once when the id settles; the upper
    // bound leaves room for the requests it makes.
    EXPECT_GE(checked - settled, 0.8);
    EXPECT_LT(checked - settled, 1.5);
    EXPECT_FALSE(Done(home->planTodayQuiz));
    EXPECT_TRUE(PlanRecord().gameOfTheWeekDoneByMyPartner && !PlanRecord().gameOfTheWeekDoneByMe);
    // After it, a chat card checks again: now both have played.
    auto plays = Await(api->GetQuizAnswerList(2102, 0));
    ASSERT_TRUE(plays.Payload && !plays.Payload->empty());
    auto play = plays.Payload->front();
    // user1_answer is the signed-in user's side of the play. Ben's answer stays in the record, so
    // saving this one turns it into a game played by both.
    play.user1_answer = std::vector{Answer("2026-12-24 09:00:00")};
    ASSERT_TRUE(Await(api->EditQuizHistory(play)).Success);
    // The same call that had no effect before the first check now updates the marks.
    home->CheckGameOfTheWeekCompletion(2102, true);
    Settle();
    EXPECT_EQ(Marks(home->partnerAnswerGameOfTheWeek), "001");
    EXPECT_TRUE(Done(home->planTodayQuiz));
}
