// The quiz of the week: from both partners' plays (in this user's relation, or the partner's while
// this one has none), whether the quiz stays featured, the topic's first game takes its place, or
// the remote featured list takes over.
#include "support/app/home/HomeTabFixture.h"

namespace {

class QuizDecision : public HomeTabFixture {};

// Thursday 24 December is today; the plays are earlier or today.
constexpr const char* kQuiz1 = "2026-12-20 08:00:00";
constexpr const char* kQuiz2 = "2026-12-20 09:00:00";
constexpr const char* kToday1 = "2026-12-24 08:00:00";
constexpr const char* kToday2 = "2026-12-24 09:00:00";
constexpr const char* kFirst1 = "2026-12-19 07:00:00";
constexpr const char* kFirst2 = "2026-12-19 09:00:00";

}  // namespace

TEST_F(QuizDecision, EachCaseOfPlaysGivesItsFeaturedGameItemMarksAndStoredDate) {
    enum class Couple { Alone, PartnerWithoutData, PartnersRelation, SlotZero, SlotOne };
    struct Case {
        const char* name;
        int topic;  // 21: first game 2101, quiz 2102 at position 1; 22: quiz 2201 first
        Couple couple;
        const char* quiz1;  // the quiz's first answers of user 1 and user 2 ("" none)
        const char* quiz2;
        const char* first1;  // the topic's first game's
        const char* first2;
        int targetID;  // 1101: the remote featured list took over
        bool quizDone;
        const char* marks;  // quiz-of-the-week marks as the decision leaves them
        const char* savedDate;
    };
    const Case cases[] = {
        {"A alone, no play", 21, Couple::Alone, "", "", "", "", 0, false, "000", ""},
        {"B partner without data", 21, Couple::PartnerWithoutData, "", "", "", "", 0, false, "000", ""},
        {"C1 nothing in the partner's relation", 21, Couple::PartnersRelation, "", "", "", "", 2102, false, "000", ""},
        {"C2 both earlier", 21, Couple::PartnersRelation, kQuiz1, kQuiz2, "", "", 2101, true, "111", kQuiz2},
        {"C2 both, user 2 today", 21, Couple::PartnersRelation, kQuiz1, kToday2, "", "", 2102, true, "111", kToday2},
        {"C2 only user 1", 21, Couple::PartnersRelation, kQuiz1, "", "", "", 2102, false, "111", ""},
        {"C2 both earlier, first game too", 21, Couple::PartnersRelation, kQuiz1, kQuiz2, kFirst1, kFirst2, 1101, true,
         "111", kQuiz2},
        {"D only user 1, today", 21, Couple::SlotZero, kToday1, "", "", "", 2102, false, "000", kToday1},
        {"D both earlier", 21, Couple::SlotZero, kQuiz1, kQuiz2, "", "", 2101, false, "000", kQuiz1},
        {"D user 1 today, user 2 earlier", 21, Couple::SlotZero, kToday1, kQuiz2, "", "", 2102, false, "000", kToday1},
        {"D only user 2, earlier", 21, Couple::SlotZero, "", kQuiz2, "", "", 2102, false, "000", kQuiz2},
        {"D both earlier, first game too", 21, Couple::SlotZero, kQuiz1, kQuiz2, kFirst1, kFirst2, 1101, false, "000",
         kFirst2},
        {"E both earlier", 21, Couple::SlotOne, kQuiz1, kQuiz2, "", "", 2101, false, "000", kQuiz1},
        {"E only user 1, earlier", 21, Couple::SlotOne, kQuiz1, "", "", "", 2102, false, "000", kQuiz1},
        {"E both earlier, first game too", 21, Couple::SlotOne, kQuiz1, kQuiz2, kFirst1, kFirst2, 1101, false, "000",
         kFirst1},
        // The quiz opens the topic's list: it stays featured until the featured list takes over.
        {"D quiz first, both earlier", 22, Couple::SlotZero, kQuiz1, kQuiz2, "", "", 1101, false, "000", kQuiz2},
        {"D quiz first, user 2 today", 22, Couple::SlotZero, kQuiz1, kToday2, "", "", 2201, false, "000", kToday2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        SetConfig(Config(c.topic));
        const int quiz = c.topic == 21 ? 2102 : 2201, first = c.topic == 21 ? 2101 : 2201;
        SignIn(c.couple != Couple::Alone, c.couple == Couple::SlotOne ? 1 : 0);
        int plays = relation.id;
        if (c.couple == Couple::Alone) GameData::myPartner.reset();
        if (c.couple == Couple::PartnerWithoutData) {
            VelmorClass::User bare;
            bare.id = partner.id;
            GameData::myPartner = bare;
        }
        if (c.couple == Couple::PartnersRelation) {
            // The partner's record names a relation of its own, which holds the couple's plays.
            plays = NewRelation(partner.id, std::nullopt).id;
            partner = Saved(partner, plays, me.id);
            GameData::myPartner = partner;
        }
        if (*c.quiz1 || *c.quiz2) Play(quiz, plays, c.quiz1, c.quiz2);
        if (*c.first1 || *c.first2) Play(first, plays, c.first1, c.first2);

        OpenHome();
        home->checkInterval = 1e6;  // the decision's own marks, before the completion check
        home->InitHomePage(false);
        Settle();
        EXPECT_EQ(home->targetID, c.targetID);
        EXPECT_EQ(Done(home->planTodayQuiz), c.quizDone);
        EXPECT_EQ(PlanRecord().quizDone, c.quizDone);
        EXPECT_EQ(Marks(home->partnerAnswerGameOfTheWeek), c.marks);
        EXPECT_EQ(engine::Prefs::GetString(PrefKeys::FeatureGameSavedDate, ""), c.savedDate);
        EXPECT_EQ(home->settingFeatureGame, c.targetID == 1101);
        if (c.targetID == 1101) {
            EXPECT_EQ(Text(home->targetGameDes), "Who is more likely to pla ...");
        }
    }
}
