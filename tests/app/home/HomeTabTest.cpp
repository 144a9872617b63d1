// The home tab against the world's seeded catalogue (today's topic 21): what a person sees on the
// plan, what "/AppData.json" holds, and how a restart on the same day, on the next day and after a
// language change treats the stored plan.
#include <cmath>

#include "support/app/home/HomeTabFixture.h"
#include "app/daily/DailyCheckIn.h"
#include "app/daily/DailyPollManager.h"
#include "app/games/PackManager.h"
#include "app/home/MainManager.h"
#include "engine/input/Input.h"
#include "engine/ui/AlphaGroup.h"
#include "engine/ui/Button.h"

namespace {

class HomeTab : public HomeTabFixture {};

// The plan record as the first start of a paired couple on Thursday 24 December writes it.
constexpr const char* kThursdayPlan =
    R"({"toDayPollQuestion":"What makes a holiday eve ...","toDayDailyCheckenQuestion":"How appreciated did you f ...",)"
    R"("toDayDailyCheckenTitle":"Heart-to-Heart Talks","targetGameTitle":"Heart-to-Heart Talks",)"
    R"("targetGameDescription":"Do you find it easy to te ...","pollDone":false,"quizDone":false,)"
    R"("dailyCheckInDone":false,"gameOfTheWeekID":0,"gameOfTheWeekDoneByMe":false,)"
    R"("gameOfTheWeekDoneByMyPartner":false,"dailyPollDoneByMe":false,"dailyPollDoneByMyPartner":false})";

}  // namespace

TEST_F(HomeTab, AFirstStartShowsTodaysPlanFromTheTopicAndTheWeekdaysPoll) {
    SignIn();
    StartHome();
    EXPECT_EQ(Text(home->dailyPollQuestion), "What makes a holiday eve ...");  // poll 304, Thursday's
    EXPECT_EQ(Text(home->dailyCheckInQuestion), "How appreciated did you f ...");
    EXPECT_EQ(Text(home->dailyCheckInTitle), "Heart-to-Heart Talks");
    // The quiz of the week names the partner before it is cut.
    EXPECT_EQ(Text(home->quizItemText), "Do you find it easy to te ...");
    EXPECT_EQ(Text(home->targetGameDes), "Do you find it easy to te ...");
    EXPECT_EQ(Text(home->targetGameTitle), "Heart-to-Heart Talks");
    EXPECT_EQ(home->todayGameData.value_or(VelmorClass::Vl_Game{}).id, 2102);
    EXPECT_EQ(home->targetID, 2102);
    EXPECT_EQ(HomePage::dailyCheckInId, 20004);
    EXPECT_EQ(Text(home->partnerWaiting), "Ben is waiting for you");
    EXPECT_FALSE(Done(home->planDailyPoll) || Done(home->planTodayQuiz) || Done(home->planDialyCheckIn));
    EXPECT_EQ(Marks(home->dailyPollResults) + Marks(home->partnerAnswerGameOfTheWeek), "000000");
    // The card has settled: its texts show and its placeholders are gone.
    EXPECT_TRUE(home->targetGameDes->enabled && home->targetGameTitle->enabled);
    EXPECT_FALSE(Shown(home->featureGameSkeletonLoadingGO[0]) || Shown(home->featureGameSkeletonLoadingGO[1]));
    EXPECT_EQ(PlanFile(), kThursdayPlan);
    const auto opened = engine::Prefs::GetString(PrefKeys::LastTimeOpened);
    EXPECT_EQ(opened.substr(0, 11), "12/24/2026 ");
    EXPECT_EQ(date::floor<date::days>(HomePage::ParseDate(opened, {})),
              date::local_days{date::year{2026} / 12 / 24});
}

// Unpairing empties the partner record: the next check of the poll marks names nobody waiting.
TEST_F(HomeTab, TheWaitingLineGoesWithThePartner) {
    SignIn();
    StartHome();
    ASSERT_EQ(Text(home->partnerWaiting), "Ben is waiting for you");
    GameData::myPartner = VelmorClass::User{};
    home->CheckDailyPollCheckMarks(false);
    Settle();
    EXPECT_EQ(Text(home->partnerWaiting), "");
}

TEST_F(HomeTab, TheCheckInQuestionIsTheWeekdaysOrTheOneTheConfigurationForces) {
    SignIn();
    StartHome();
    struct Case {
        const char* now;
        int toDay;
        const char* question;
    };
    for (auto c : {Case{"2026-12-21 09:00:00", -1, "How are you feeling about ..."},  // Monday
                   Case{"2026-12-21 09:00:00", 3, "How appreciated did you f ..."},   // Thursday's
                   Case{"2026-12-27 09:00:00", 3, "How appreciated did you f ..."},
                   Case{"2026-12-27 09:00:00", 9, "How do you feel about thi ..."},   // outside the week: Sunday's
                   Case{"2026-12-27 09:00:00", -4, "How do you feel about thi ..."}}) {
        SCOPED_TRACE(std::string(c.now) + " toDay " + std::to_string(c.toDay));
        engine::Clock::SetLocal(c.now);
        SetConfig(Config(21, c.toDay));
        home->GetSubCat(21, "");
        Settle();
        EXPECT_EQ(Text(home->dailyCheckInQuestion), c.question);
        EXPECT_EQ(PlanRecord().toDayDailyCheckenQuestion, c.question);
    }
}

TEST_F(HomeTab, TheSameDayRestoresThePlanBeforeAnyAnswerAndTheNextDayRebuildsIt) {
    SignIn();
    AnswerPoll(me, 304, relation.id);
    Play(2102, relation.id, "", "2026-12-24 08:00:00");  // Ben has played the quiz today
    StartHome();
    ASSERT_TRUE(Done(home->planDailyPoll));
    ASSERT_EQ(Marks(home->partnerAnswerGameOfTheWeek), "010");
    const auto stored = PlanFile();

    // Later the same day, with the service silent: the page shows the plan as it was left.
    Restart();
    engine::Clock::SetLocal("2026-12-24 21:30:00");
    world().InjectFault("/velmor", world::Fault{world::Fault::Kind::Stall, 100, 2000});
    OpenHome().InitHomePage(false);
    StepFrames(3);
    EXPECT_EQ(Text(home->dailyPollQuestion), "What makes a holiday eve ...");
    EXPECT_EQ(Text(home->dailyCheckInQuestion), "How appreciated did you f ...");
    EXPECT_EQ(Text(home->targetGameDes), "Do you find it easy to te ...");
    EXPECT_TRUE(Done(home->planDailyPoll));
    EXPECT_FALSE(Done(home->planTodayQuiz));  // only the partner has played
    EXPECT_EQ(Marks(home->partnerAnswerGameOfTheWeek), "010");
    EXPECT_EQ(PlanFile(), stored);
    world().ClearFaults();
    Settle();

    // Just after midnight the stored plan is not trusted: Friday's poll, nothing done yet.
    Restart();
    engine::Clock::SetLocal("2026-12-25 00:01:00");
    OpenHome().InitHomePage(false);
    StepFrames(3);
    EXPECT_EQ(Text(home->dailyPollQuestion), "");
    EXPECT_FALSE(Done(home->planDailyPoll));
    Settle();
    EXPECT_EQ(Text(home->dailyPollQuestion), "Holiday leftovers: what's...");
    EXPECT_FALSE(PlanRecord().pollDone);
}

TEST_F(HomeTab, ALanguageChangeMakesTheNextStartANewDayInTheNewLanguage) {
    SignIn();
    StartHome();
    // What the settings page's language change leaves: the moment a day back, the new language.
    engine::Prefs::SetString(PrefKeys::LastTimeOpened,
                             DateText::General(engine::Clock::LocalNow() - std::chrono::hours(24)));
    GlobalDataStore::AppLanguage = "French";
    LxLocManager::SetLanguage("French");
    Restart();
    engine::Clock::SetLocal("2026-12-24 10:05:00");
    OpenHome().InitHomePage(false);
    StepFrames(1);
    EXPECT_EQ(Text(home->dailyCheckInTitle), LxLocManager::text("Home/checkInKind"));  // nothing restored
    Settle();
    EXPECT_EQ(Text(home->dailyCheckInTitle), "Conversations à cœur ouvert");
    EXPECT_EQ(PlanRecord().toDayDailyCheckenTitle, "Conversations à cœur ouvert");
    EXPECT_EQ(Text(home->targetGameDes), "Trouves-tu facile de dire ...");
}

TEST_F(HomeTab, TheRemindersOfCompletedGamesRunOncePerInstall) {
    SignIn();
    Play(2101, relation.id, "2026-12-20 08:00:00", "2026-12-20 09:00:00");
    StartHome();
    EXPECT_EQ(GameData::completedGames, std::vector<int>{2101});
    EXPECT_EQ(engine::Prefs::GetString(PrefKeys::DoReplayOneTime), "Yes");
    EXPECT_TRUE(log().Contains("[Replay Notif] for all games done after Update triggered now!"));
    log().Clear();
    Restart();
    StartHome();
    EXPECT_FALSE(log().Contains("[Replay Notif] for all games done after Update triggered now!"));
    EXPECT_TRUE(log().Contains("[Replay Notif] for all games done after Update is already triggered!"));
}

TEST_F(HomeTab, ThePollMarksTellWhoHasAnswered) {
    SignIn();
    StartHome();
    struct Step {
        const char* what;
        const VelmorClass::User* who;
        bool pollDone;
        const char* marks;  // both, only me, only the partner
    };
    for (auto s : {Step{"nobody", nullptr, false, "000"}, Step{"the partner", &partner, false, "001"},
                   Step{"then me", &me, true, "100"}}) {
        SCOPED_TRACE(s.what);
        if (s.who) AnswerPoll(*s.who, 304, relation.id);
        home->CheckDailyPollCheckMarks(false);
        Settle();
        EXPECT_EQ(Done(home->planDailyPoll), s.pollDone);
        EXPECT_EQ(Marks(home->dailyPollResults), s.marks);
        EXPECT_EQ(PlanRecord().dailyPollDoneByMe, s.marks[0] == '1');
        EXPECT_EQ(PlanRecord().dailyPollDoneByMyPartner, s.marks[0] == '1' || s.marks[2] == '1');
    }
    // A reset clears the marks and flags without asking the service.
    home->CheckDailyPollCheckMarks(true);
    EXPECT_EQ(Marks(home->dailyPollResults), "000");
    EXPECT_FALSE(PlanRecord().dailyPollDoneByMe || PlanRecord().dailyPollDoneByMyPartner);
}

TEST_F(HomeTab, AnAnswerTakenBackFirstCountsAsNoAnswerFromAnybody) {
    SignIn();
    AnswerPoll(partner, 304, relation.id, -1);
    AnswerPoll(me, 304, relation.id);
    StartHome();
    EXPECT_FALSE(Done(home->planDailyPoll));
    EXPECT_EQ(Marks(home->dailyPollResults), "000");
}

TEST_F(HomeTab, TheCheckInItemIsDoneOnceTodaysMoodIsSaved) {
    SignIn();
    VelmorClass::DailyCheckIn_history week;
    week.game = 20004;
    week.quiz = "20004";
    week.relation = std::to_string(relation.id);
    std::vector<VelmorClass::DailyCheckInAnswer> days(7);
    for (int d = 0; d < 7; ++d) days[d].answerId = d, days[d].questionId = -1;
    week.user1_answer = days;
    ASSERT_TRUE(Await(api->CreateDailyCheckInHistory(week)).Success);
    StartHome();
    EXPECT_FALSE(Done(home->planDialyCheckIn));  // Thursday not answered yet

    auto stored = Await(api->GetDailyCheckInAnswerList(20004, 0));
    ASSERT_TRUE(stored.Payload && !stored.Payload->empty());
    auto record = stored.Payload->front();
    (*record.user1_answer)[3].questionId = 1;  // "good" on Thursday
    ASSERT_TRUE(Await(api->EditDailyCheckInHistory(record)).Success);
    home->CheckDailyCheckInAnswered(20004);
    Settle();
    EXPECT_TRUE(Done(home->planDialyCheckIn));
    EXPECT_TRUE(PlanRecord().dailyCheckInDone);
}

TEST_F(HomeTab, TheItemsOpenWhatTheySayAndReportTheirSection) {
    SignIn(false);  // unpaired: the featured card opens the pairing sheet
    StartHome();
    events.clear();
    ASSERT_TRUE(engine::Input::Tap(home->toDayPlansButtonPoll->object()).received());
    Settle();
    MainManager::Instance->CloseFloating();  // the poll panel opened over the page
    Settle();
    ASSERT_TRUE(engine::Input::Tap(home->targetGameBtn->object()).received());
    RunFor(1);
    std::vector<std::string> sections;
    for (const auto& e : events) {
        for (const auto& [k, v] : e.parameters) {
            if (e.name == "Main" && k == "section") sections.push_back(LudraAnalyticsManager::ValueText(v));
        }
    }
    // The poll item's own "open" (the panel sends no second one), the poll panel's "close", and
    // nothing for the card that asks for a partner.
    EXPECT_EQ(sections, (std::vector<std::string>{"TodolistDaily", "Dailypoll"}));
    EXPECT_TRUE(landing->PairingSheetOpen());
}

TEST_F(HomeTab, ATapOnAnItemOpensItsPanelOverThePageAndTheCloseTakesItAway) {
    SignIn();
    auto& packs = engine::SceneObject::Create("Packs").AddComponent<PackManager>();
    StartHome();
    auto* main = MainManager::Instance.Get();
    ASSERT_TRUE(main);
    struct Case {
        const char* what;
        engine::Button* item;
        engine::RectTransform* panel;
        float openY;           // NAN: the panel fades in where it stands
        const char* question;  // the start of what the panel asks, the item's text uncut
    };
    for (auto c : {Case{"poll item", home->toDayPlansButtonPoll.Get(), main->floatingPoll.Get(), 0,
                        "What makes a holiday eve"},
                   Case{"check-in item", home->toDayPlansButtons[2].Get(), main->floatingDailyCheckIn.Get(), -142,
                        "How appreciated did you f"},
                   Case{"quiz item", home->toDayPlansButtons[1].Get(), main->floatingPackResults.Get(), NAN, ""},
                   Case{"featured card", home->targetGameBtn.Get(), main->floatingPackResults.Get(), NAN, ""}}) {
        SCOPED_TRACE(c.what);
        packs.openedGame.reset();
        ASSERT_TRUE(c.item && c.panel);
        ASSERT_TRUE(engine::Input::Tap(c.item->object()).received());
        Settle();
        EXPECT_EQ(main->currentfloating.Get(), c.panel);
        EXPECT_FALSE(Shown(landing->nav));
        auto* group = c.panel->object().GetComponent<engine::AlphaGroup>();
        if (std::isnan(c.openY)) {
            // The pack panel is shown with the featured game opened in it.
            ASSERT_TRUE(group);
            EXPECT_FLOAT_EQ(group->alpha, 1);
            EXPECT_TRUE(group->blocksRaycasts);
            ASSERT_TRUE(packs.openedGame);
            EXPECT_EQ(packs.openedGame->id, 2102);
        } else {
            EXPECT_FLOAT_EQ(c.panel->anchoredPosition.y, c.openY);
            EXPECT_TRUE(home->popUpBG->enabled);
            auto* question = c.panel == main->floatingPoll.Get() ? DailyPollManager::Instance->titleTMP.Get()
                                                                  : DailyCheckIn::Instance->questiontext.Get();
            ASSERT_TRUE(question);
            EXPECT_EQ(question->text().rfind(c.question, 0), 0u) << question->text();
        }
        // Closed, the page takes taps again and the bar is back.
        main->CloseFloating();
        Settle();
        EXPECT_TRUE(Shown(landing->nav));
        if (std::isnan(c.openY)) {
            EXPECT_FLOAT_EQ(group->alpha, 0);
        } else {
            EXPECT_FLOAT_EQ(c.panel->anchoredPosition.y, -2500);
        }
        EXPECT_EQ(engine::Input::Raycast(c.item->object().Rect().WorldRect().center()), &c.item->object());
    }
}
