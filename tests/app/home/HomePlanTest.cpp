// Today's plan record in "/AppData.json": its default, what a damaged or unwritable file does,
// the to-do items' looks, and the day rollover that decides whether the stored plan is shown.
#include <filesystem>

#include "support/app/home/HomeTabFixture.h"

namespace {

// Every test starts with the page opened but nobody signed in, so the plan changes only through
// the calls the test makes on the page and through the file it writes.
class HomePlan : public HomeTabFixture {
  protected:
    void SetUp() override {
        HomeTabFixture::SetUp();
        OpenHome();
    }
    // A stored plan that differs from every default.
    static HomePage::DataToSave Stored() {
        HomePage::DataToSave d;
        d.toDayPollQuestion = "Stored poll...";
        d.toDayDailyCheckenQuestion = "Stored check-in ...";
        d.toDayDailyCheckenTitle = "Stored topic";
        d.targetGameTitle = "Stored title";
        d.targetGameDescription = "Stored game ...";
        d.pollDone = true;
        d.dailyCheckInDone = true;
        d.gameOfTheWeekID = 77;
        // With the partner's flag left false this gives the poll marks "010", the middle one
        // standing for only me.
        d.dailyPollDoneByMe = true;
        return d;
    }
    static engine::Color Background(const engine::Handle<engine::SceneObject>& item) {
        return item->GetComponent<engine::Image>()->color;
    }
    // Child 1 of an item is its text. Child 0 holds the check, and the outline is the first child
    // of that.
    static engine::Color TextColor(const engine::Handle<engine::SceneObject>& item) {
        return item->ChildAt({1})->GetComponent<engine::Label>()->color;
    }
};

// Compared with the file as text, so key order and spacing count too. This default record is not
// the same as a new one: its check-in title is "daily check in", where a new record has an empty
// title.
constexpr const char* kDefaultPlan =
    R"({"toDayPollQuestion":"","toDayDailyCheckenQuestion":"Daily poll of today","toDayDailyCheckenTitle":"daily check in",)"
    R"("targetGameTitle":"Play Me","targetGameDescription":"Today Game","pollDone":false,"quizDone":false,)"
    R"("dailyCheckInDone":false,"gameOfTheWeekID":0,"gameOfTheWeekDoneByMe":false,)"
    R"("gameOfTheWeekDoneByMyPartner":false,"dailyPollDoneByMe":false,"dailyPollDoneByMyPartner":false})";

}  // namespace

TEST_F(HomePlan, AMissingFileGetsTheDefaultRecordAndADamagedOneANewRecord) {
    EXPECT_EQ(home->appData.targetGameTitle, "Play Me");  // the page starts from the default record
    // With no file there, loading writes the default record and returns it, so the file and the
    // returned record agree.
    auto loaded = home->LoadAppDataFromJson();
    EXPECT_TRUE(log().Contains("AppData file not found."));
    EXPECT_EQ(PlanFile(), kDefaultPlan);
    EXPECT_EQ(loaded.toDayDailyCheckenTitle, "daily check in");
    struct Case {
        const char* file;
        const char* pollQuestion;  // of the record read back
        bool pollDone;
        int gameId;
    };
    // An unknown key such as "extra" is ignored and the known ones are still read. Text that is
    // not an object, or a flag holding the wrong type, costs the whole record: "yes" for pollDone
    // gives a new record with false.
    for (auto c : {Case{R"({"toDayPollQuestion":"Q...","pollDone":true,"extra":[1,2],"gameOfTheWeekID":5})", "Q...",
                        true, 5},
                   Case{R"({"pollDone":true})", "", true, 0},  // absent keys keep a new record's values
                   Case{"not json at all", "", false, 0}, Case{"[1,2,3]", "", false, 0},
                   Case{R"({"pollDone":"yes"})", "", false, 0}}) {
        SCOPED_TRACE(c.file);
        engine::DataFolder::Write(HomePage::kAppDataPath, c.file);
        auto read = home->LoadAppDataFromJson();
        EXPECT_EQ(read.toDayPollQuestion, c.pollQuestion);
        EXPECT_EQ(read.toDayDailyCheckenTitle, "");
        EXPECT_EQ(read.pollDone, c.pollDone);
        EXPECT_EQ(read.gameOfTheWeekID, c.gameId);
        EXPECT_EQ(PlanFile(), c.file);  // reading never rewrites the file
    }
}

TEST_F(HomePlan, AnUnwritablePlanFileIsAWarningAndTheRecordInMemoryHolds) {
    // A folder standing at the file's own path makes the write fail on every platform, without
    // touching permissions.
    std::filesystem::create_directories(engine::DataFolder::Root() + HomePage::kAppDataPath);
    home->PlanDone(home->planDailyPoll.Get());
    // The warning is waited for, so the test does not depend on the write ending within the call.
    EXPECT_TRUE(RunUntil([&] { return log().Contains("AppData file could not be written"); }, 2));
    EXPECT_TRUE(home->appData.pollDone);
    EXPECT_TRUE(Done(home->planDailyPoll));
}

TEST_F(HomePlan, ItemsLookDoneOrNotAndEachMarkSavesTheWholeRecord) {
    home->appData.gameOfTheWeekID = 77;
    home->PlanDone(home->planTodayQuiz.Get());  // no featured game yet: the stored id stays
    EXPECT_EQ(PlanRecord().gameOfTheWeekID, 77);
    EXPECT_TRUE(log().Contains("Plane Done! and RT.name: Quiz of the day"));
    home->targetID = 2102;
    // Each mark saves the whole record, so the record read after the loop must hold all three
    // flags: a later save may not drop an earlier one.
    for (const auto* item : {&home->planDailyPoll, &home->planTodayQuiz, &home->planDialyCheckIn}) {
        home->PlanDone(item->Get());
        EXPECT_TRUE(Done(*item));
        EXPECT_FALSE((*item)->ChildAt({0, 0})->activeSelf());  // the outline
        // Done fades the item: the background goes from 128 to 50 of 255 and the text from full to
        // 164.
        EXPECT_FLOAT_EQ(Background(*item).a, 50.f / 255.f);
        EXPECT_FLOAT_EQ(TextColor(*item).a, 164.f / 255.f);
    }
    auto done = PlanRecord();
    EXPECT_TRUE(done.pollDone && done.quizDone && done.dailyCheckInDone);
    EXPECT_EQ(done.gameOfTheWeekID, 2102);
    // Clearing resets the three done flags and the looks but leaves the id of the featured game,
    // 2102, in the file.
    home->ClearTodoList();
    auto cleared = PlanRecord();
    EXPECT_FALSE(cleared.pollDone || cleared.quizDone || cleared.dailyCheckInDone);
    EXPECT_EQ(cleared.gameOfTheWeekID, 2102);
    for (const auto* item : {&home->planDailyPoll, &home->planTodayQuiz, &home->planDialyCheckIn}) {
        EXPECT_FALSE(Done(*item));
        EXPECT_TRUE((*item)->ChildAt({0, 0})->activeSelf());
        EXPECT_FLOAT_EQ(Background(*item).a, 128.f / 255.f);
        EXPECT_FLOAT_EQ(TextColor(*item).a, 1.f);
    }
}

// The calendar day decides, not the time passed: two minutes across midnight drop the plan, while
// almost 24 hours within one day keep it.
TEST_F(HomePlan, TheStoredPlanIsShownOnlyOnTheDayItWasBuilt) {
    struct Case {
        const char* lastOpened;
        const char* now;
        bool restored;
        bool overwritten;  // the file holds the default record afterwards
    };
    // A last opening on an earlier day replaces the file with the default record. One on a later
    // day only hides the plan and leaves the file alone. Both ways of writing the date are read,
    // and a text that is no date counts as the same day.
    for (auto c : {Case{"12/23/2026 23:59:00", "2026-12-24 00:01:00", false, true},
                   Case{"12/24/2026 00:00:00", "2026-12-24 23:59:00", true, false},
                   Case{"2026-12-24 06:30:00", "2026-12-24 10:00:00", true, false},
                   Case{"no date", "2026-12-24 10:00:00", true, false},  // counts as now
                   Case{"12/25/2026 08:00:00", "2026-12-24 10:00:00", false, false}}) {  // the clock went back
        SCOPED_TRACE(std::string(c.lastOpened) + " at " + c.now);
        // Each case needs a fresh page, or the looks restored by the case before would still show.
        // The test framework has already made one SetUp and makes the last TearDown, so the pairs
        // stay balanced.
        TearDown();
        SetUp();
        engine::Clock::SetLocal(c.now);
        // The plan and the moment of the last opening must both be stored before CheckForSaveData,
        // which reads them to decide.
        home->SaveMyClassToJson(Stored());
        engine::Prefs::SetString(PrefKeys::LastTimeOpened, c.lastOpened);
        home->CheckForSaveData();
        EXPECT_EQ(Text(home->dailyPollQuestion), c.restored ? "Stored poll..." : "");
        EXPECT_EQ(Text(home->dailyCheckInQuestion), c.restored ? "Stored check-in ..." : "");
        // Without a restore the title is the page's own "Love check-up", not the default record's
        // "daily check in".
        EXPECT_EQ(Text(home->dailyCheckInTitle), c.restored ? "Stored topic" : "Love check-up");
        EXPECT_EQ(Text(home->targetGameDes), c.restored ? "Stored game ..." : "Today Game");
        EXPECT_EQ(Done(home->planDailyPoll), c.restored);
        EXPECT_EQ(Done(home->planDialyCheckIn), c.restored);
        EXPECT_EQ(Marks(home->dailyPollResults), c.restored ? "010" : "000");
        EXPECT_EQ(PlanRecord().targetGameTitle, c.overwritten ? "Play Me" : "Stored title");
    }
}

TEST_F(HomePlan, ARestoredGameOfTheWeekFollowsWhoHasPlayedIt) {
    struct Case {
        bool quizDone, byMe, byPartner;
        bool itemDone;
        const char* marks;  // only me, only the partner, both
    };
    // My own play marks the item done even when the stored quizDone is false. With neither flag
    // set the stored value stands, so the first case stays done without a mark.
    for (auto c : {Case{true, false, false, true, "000"}, Case{false, true, false, true, "100"},
                   Case{true, false, true, false, "010"},  // the partner alone undoes a done quiz
                   Case{false, true, true, true, "001"}}) {
        SCOPED_TRACE(std::to_string(c.quizDone) + std::to_string(c.byMe) + std::to_string(c.byPartner));
        TearDown();
        SetUp();
        auto stored = Stored();
        stored.quizDone = c.quizDone;
        stored.gameOfTheWeekDoneByMe = c.byMe;
        stored.gameOfTheWeekDoneByMyPartner = c.byPartner;
        home->SaveMyClassToJson(stored);
        // The last opening is set to now, so the day check passes and the plan is restored.
        engine::Prefs::SetString(PrefKeys::LastTimeOpened, DateText::GeneralNow());
        home->CheckForSaveData();
        EXPECT_EQ(Done(home->planTodayQuiz), c.itemDone);
        EXPECT_EQ(Marks(home->partnerAnswerGameOfTheWeek), c.marks);
        // The outcome is saved back: in the third case the file's quizDone goes from true to
        // false.
        EXPECT_EQ(PlanRecord().quizDone, c.itemDone);
    }
}
