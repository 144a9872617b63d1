// Data that does not hold what it should never breaks the check-in: the nearest sound value is
// shown and a warning logged.
#include "support/app/daily/CheckInFixture.h"

namespace {

class CheckInMalformed : public CheckInFixture {};
using nlohmann::json;

TEST_F(CheckInMalformed, StoredRowsThatAreOffShowTheNearestSoundWeek) {
    using nlohmann::json;
    // A list of one entry instead of seven: mood 2 on day 0, which is Monday.
    json shortList = json::array({{{"questionId", 2}, {"answerId", 0}, {"showMe", true}}});  // no tellMe
    // Moods run from 0 to 4, so the 9 and the -4 are out of range and the 3 between them is sound.
    json badMoods = Days({9, 3, -4, -1, -1, -1, -1});
    struct Case {
        const char* what;
        json mine, theirs;
        bool weekView;
        int myMonday, theirMonday;  // the graph's moods of Monday, -1 none
    };
    // A nullptr stands for a list that was not stored, unlike the empty array of the first case.
    // The week view is expected exactly where my Monday mood is readable; a bad list of the
    // partner's does not hold it back.
    for (const auto& c : {
             Case{"both lists empty", json::array(), json::array(), false, -1, -1},
             Case{"my list of one day, no text", shortList, nullptr, true, 2, -1},
             Case{"a mood out of range on my Monday", badMoods, nullptr, false, -1, -1},
             Case{"the partner's list of one day", Days({1, -1, -1, -1, -1, -1, -1}), shortList, true, 1, 2},
             Case{"the partner's moods out of range", Days({0, -1, -1, -1, -1, -1, -1}), badMoods, true, 0,
                  -1},
         }) {
        SCOPED_TRACE(c.what);
        // The cases share one fixture, so the world is emptied and the couple, week and record are
        // built again.
        world().Reset();
        Couple();
        WeekKnown();
        PutRecord(c.mine, c.theirs);
        // Both panels start in the question state, so a week view seen after Open was switched on
        // by Open.
        checkIn->checkInQuestion->SetActive(true);
        checkIn->checkInResult->SetActive(false);
        Open();
        EXPECT_EQ(Shown(checkIn->checkInResult.Get()), c.weekView);
        EXPECT_EQ(Shown(checkIn->checkInQuestion.Get()), !c.weekView);
        EXPECT_EQ(CheckInRules::EmotionOf(checkIn->currentHistory.user1_answer, 0), c.myMonday);
        EXPECT_EQ(CheckInRules::EmotionOf(checkIn->currentHistory.user2_answer, 0), c.theirMonday);
        if (!c.weekView) continue;
        auto* cell = checkIn->GraphCell(0);
        EXPECT_TRUE(Shown(cell));
        // Each mood lies 100 below the one before, starting at 47: mood 2 gives -(47 + 200) =
        // -247.
        EXPECT_EQ(cell->Rect().anchoredPosition.y, -(47 + 100 * c.myMonday));
        EXPECT_EQ(Shown(checkIn->Bubble(0, 1)), c.theirMonday >= 0);
    }
}

TEST_F(CheckInMalformed, ASaveOverAShortListStoresAWholeWeek) {
    Couple();
    WeekKnown();
    PutRecord(json::array(), json::array({{{"questionId", 3}, {"answerId", 0}, {"showMe", true}}}));
    Open();
    Save(1);
    auto stored = Stored()[0];
    // My list was stored empty; saving Monday writes slot 0 and fills the week up to seven
    // entries.
    ASSERT_EQ(stored["user1_answer"].size(), 7u);
    EXPECT_EQ(stored["user1_answer"][0]["questionId"], 1);
    EXPECT_EQ(stored["user2_answer"].size(), 1u) << "the partner's list is sent as it was read";
}

TEST_F(CheckInMalformed, AMissingOrShortWeekShowsAnEmptyQuestion) {
    Couple();
    struct Case {
        const char* what;
        int questions;  // -1: no week loaded
        int day;
    };
    // A question exists when the day's index is below the count: day 3 of three questions is past
    // the end and shows nothing, day 6 of seven is the last one. The -1 for no week is below every
    // day.
    for (auto c : {Case{"no week loaded", -1, 0}, Case{"three questions, Thursday", 3, 3},
                   Case{"seven questions, Sunday", 7, 6}}) {
        SCOPED_TRACE(c.what);
        WeekKnown();
        if (c.questions < 0) {
            home->dailyCheckInRespone.reset();
        } else {
            home->dailyCheckInRespone->content->resize(c.questions);
        }
        Remote("{\"toDay\":" + std::to_string(c.day) + "}");
        // Old text in the label makes an Open that leaves it untouched fail the empty cases.
        checkIn->questiontext->SetText("stale");
        Open();
        EXPECT_EQ(checkIn->questiontext->text().empty(), c.questions <= c.day);
    }
}

}  // namespace
