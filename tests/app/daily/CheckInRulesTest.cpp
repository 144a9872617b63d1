// The check-in's rules on its data: lists as the service may send them, the day in use, the
// tell-me cut and the gendered question.
#include <gtest/gtest.h>

#include "app/daily/CheckInRules.h"
#include "engine/ui/Utf8.h"

namespace {

using CheckInRules::Answer;
using CheckInRules::AnswerList;

// The mood travels in questionId and the day's index in answerId, so Day(3, 2) is mood 3 on
// Wednesday.
Answer Day(int mood, int day, bool shared = true) {
    Answer a;
    a.questionId = mood;
    a.answerId = day;
    a.showMe = shared;
    return a;
}

// An absent or empty list reads as no list. Any other is brought to seven entries, numbered by
// position, with -1 for a mood that is missing or out of range.
TEST(CheckInRules, MalformedListsReadAsTheNearestSoundWeek) {
    struct Case {
        const char* what;
        std::optional<AnswerList> stored;
        bool present;
        std::vector<int> moods;  // of the seven days when present
    };
    const std::vector<int> none(7, -1);
    // Three days are padded with four -1 moods, and nine days lose the last two. The nine copies
    // all carry day 0, so the later check of answerId against d also proves that the days are
    // renumbered. In the last list 5, -7 and 99 become -1, while the limits 0 and 4 stay.
    for (const auto& c : {
             Case{"absent", std::nullopt, false, {}},
             Case{"empty", AnswerList{}, false, {}},
             Case{"three days", AnswerList{Day(1, 0), Day(2, 1), Day(3, 2)}, true, {1, 2, 3, -1, -1, -1, -1}},
             Case{"nine days", AnswerList(9, Day(0, 0)), true, {0, 0, 0, 0, 0, 0, 0}},
             Case{"moods out of range",
                  AnswerList{Day(5, 0), Day(-7, 1), Day(4, 2), Day(0, 3), Day(-1, 4), Day(99, 5), Day(2, 6)},
                  true,
                  {-1, -1, 4, 0, -1, -1, 2}},
         }) {
        SCOPED_TRACE(c.what);
        auto read = CheckInRules::Normalised(c.stored, "a list");
        ASSERT_EQ(read.has_value(), c.present);
        if (!read) continue;
        ASSERT_EQ(read->size(), 7u);
        for (int d = 0; d < 7; ++d) {
            EXPECT_EQ((*read)[d].questionId, c.moods[d]) << "day " << d;
            EXPECT_EQ((*read)[d].answerId, d);
        }
    }
}

TEST(CheckInRules, TheRemoteDayForcesADayOrFollowsTheDevice) {
    struct Case {
        int remote, device, day;
    };
    // Days 0 to 6 win over the device's day. Anything outside that range, such as -1, 7 or 1000,
    // falls back to the device: remote 7 with device 2 gives 2.
    for (auto c : {Case{-1, 4, 4}, Case{0, 4, 0}, Case{3, 6, 3}, Case{6, 0, 6}, Case{7, 2, 2}, Case{-5, 1, 1},
                   Case{1000, 5, 5}}) {
        SCOPED_TRACE(c.remote);
        EXPECT_EQ(CheckInRules::DayFromRemote(c.remote, c.device), c.day);
    }
}

TEST(CheckInRules, TellMeTextsAreCutAfterFiftyUnitsWithoutSplittingAnEmoji) {
    const std::string fifty(50, 'a');
    // Four bytes in UTF-8, so a cut that counted bytes would give other results than these cases
    // expect.
    const std::string heart = "\xF0\x9F\x92\x9C";  // two UTF-16 units
    struct Case {
        const char* what;
        std::string text, shown;
    };
    // 49 letters and the emoji make 51 units, and a cut at 50 would fall inside the emoji, so it
    // is dropped whole. With 48 letters the emoji ends exactly on unit 50 and stays; only the c
    // after it goes.
    for (const auto& c : {Case{"50 units", fifty, fifty}, Case{"51 units", fifty + "b", fifty + "..."},
                          Case{"an emoji on units 50 and 51", std::string(49, 'a') + heart + "c",
                               std::string(49, 'a') + "..."},
                          Case{"an emoji ending on unit 50", std::string(48, 'a') + heart + "c",
                               std::string(48, 'a') + heart + "..."},
                          Case{"empty", "", ""}}) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CheckInRules::CutTellMe(c.text), c.shown);
    }
}

// A part reads |p1/male form/female form|, where p1 follows the user's gender and p2 the
// partner's. The chosen form replaces the whole part with a space in front: "How|p1/was he/was
// she| feeling?" for a male user gives "How was he feeling?".
TEST(CheckInRules, AGenderedPartTakesTheNamedPartnersForm) {
    const std::string q = "You|p2/he/she| would love a walk today?";
    const std::string mine = "How|p1/was he/was she| feeling?";
    struct Case {
        std::string question, user;
        std::optional<std::string> partner;
        std::string shown;
    };
    // With a gender that is neither Male nor Female, an empty or absent one, or a part with a
    // single form, the question comes back unchanged, markers included.
    for (const auto& c : {
             Case{q, "Female", "Male", "You he would love a walk today?"},
             Case{q, "Male", "Female", "You she would love a walk today?"},
             Case{q, "Male", "Other", q},
             Case{q, "Male", std::nullopt, q},
             Case{mine, "Male", "Female", "How was he feeling?"},
             Case{mine, "", "Female", mine},
             Case{"A|p2/only one form| day", "Male", "Male", "A|p2/only one form| day"},
             Case{"No parts at all", "Male", "Male", "No parts at all"},
         }) {
        SCOPED_TRACE(c.question);
        EXPECT_EQ(CheckInRules::GenderedQuestion(c.question, c.user, c.partner), c.shown);
    }
}

}  // namespace
