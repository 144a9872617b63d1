// The date-idea generator: a suggestion is one allowed combination of the four localised lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "app/core/LxLocManager.h"
#include "app/daily/DateSuggestionManager.h"
#include "engine/input/Input.h"
#include "engine/ui/Builder.h"
#include "support/EngineTest.h"

namespace {

class DateSuggestion : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The real content table is loaded, so tests that set no terms of their own check the
        // texts the app ships with.
        LxLocManager::LoadTable(std::string(VELMOR_SOURCE_DIR) + "/content/localisation.json");
        LxLocManager::SetLanguage("English");
    }
    void TearDown() override {
        // The table is static and would carry a test's own terms into the next one.
        LxLocManager::SetTable({});
        EngineTest::TearDown();
    }
    void Term(const std::string& key, const std::string& text) {
        // Replaces the English text only, which is enough because SetUp selects English.
        LxLocManager::SetTerm(key, "English", text);
    }
    // The generator on its card, started.
    DateSuggestionManager& Start() {
        auto& root = ui::Root("Screen").Stretch().object();
        auto& m = root.AddComponent<DateSuggestionManager>();
        // The random source is handed over before Build and the first step, so no draw can happen
        // without it.
        m.random = &random;
        m.Build(root);
        Step();
        return m;
    }
    // A fixed seed makes each run draw the same suggestions; the generator keeps a pointer to this
    // member, which lives as long as the fixture.
    engine::Random random{7};
};

TEST_F(DateSuggestion, TheShippedTermsGiveASuggestionInEveryLanguage) {
    for (const char* language :
         {"English", "French", "German", "Dutch", "Danish", "Finnish", "Spanish", "Swedish"}) {
        SCOPED_TRACE(language);
        LxLocManager::SetLanguage(language);
        // A new generator is started after each change of language, so its lists are read from
        // that language's terms.
        auto& m = Start();
        EXPECT_FALSE(m.listWhat.empty());
        EXPECT_FALSE(m.listCombination.empty());
        const auto& c = *m.resultCombination;
        std::string expected;
        // This order is also the order of the words in the sentence: what, where, with, when.
        for (auto* list : {&m.listWhat, &m.listWhere, &m.listWith, &m.listWhen}) {
            // Picks the id that the drawn combination gives for the list at hand, by comparing the
            // list's address.
            int id = list == &m.listWhat    ? c.what
                     : list == &m.listWhere ? c.where
                     : list == &m.listWith  ? c.with
                                            : c.when;
            // The first entry with the id counts, the same rule the generator follows when an id
            // occurs twice.
            auto it = std::find_if(list->begin(), list->end(), [&](const auto& i) { return i.id == id; });
            ASSERT_NE(it, list->end()) << "every combination names parts that exist";
            // The space goes in front of each part but the first, so the expected text has none at
            // either end.
            expected += (expected.empty() ? "" : " ") + it->text;
        }
        EXPECT_EQ(m.resultText->text(), expected);
    }
}

TEST_F(DateSuggestion, OnlyAllowedCombinationsAreDrawnAndTheFirstOfTwoIdsWins) {
    // Id 1 appears twice and the combination names it, so "Cook" is expected and "Bake" is not. Id
    // 2 is in no combination and must not be drawn.
    Term("DateSuggestion/what",
         R"({"array":[{"id":1,"text":"Cook"},{"id":1,"text":"Bake"},{"id":2,"text":"Unused"}]})");
    Term("DateSuggestion/where", R"({"array":[{"id":1,"text":"at home"}]})");
    Term("DateSuggestion/with", R"({"array":[{"id":1,"text":"together"}]})");
    Term("DateSuggestion/when", R"({"array":[{"id":1,"text":"tonight"}]})");
    Term("DateSuggestion/combination", R"({"array":[{"what":1,"where":1,"with":1,"when":1}]})");
    auto& m = Start();
    // A set keeps one copy of equal texts, so 20 draws that agree leave a single element, and one
    // wrong draw would add a second.
    std::set<std::string> seen;
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(engine::Input::Tap(*m.resultText->object().parent()->Find("Another")).received());
        seen.insert(m.resultText->text());
    }
    EXPECT_EQ(seen, std::set<std::string>{"Cook at home together tonight"});
}

TEST_F(DateSuggestion, MalformedTermsAndMissingIdsShowNoBrokenText) {
    struct Case {
        const char* what;
        std::string whatTerm, combination, shown;
    };
    // A part that cannot be found is left out together with its space, so the text starts at "at
    // home". A term that is not a list acts like an empty one and gives the same result. Without a
    // readable combination nothing is drawn and the text is empty.
    for (const auto& c : {
             Case{"a combination naming a missing part", R"({"array":[{"id":1,"text":"Cook"}]})",
                  R"({"array":[{"what":9,"where":1,"with":1,"when":1}]})", "at home together tonight"},
             Case{"no combinations", R"({"array":[{"id":1,"text":"Cook"}]})", R"({"array":[]})", ""},
             Case{"a term that is not a list", "not json at all",
                  R"({"array":[{"what":1,"where":1,"with":1,"when":1}]})", "at home together tonight"},
             Case{"a malformed combination term", R"({"array":[{"id":1,"text":"Cook"}]})", "{\"array\":[{]}",
                  ""},
         }) {
        SCOPED_TRACE(c.what);
        // Each case sets all five terms again before Start, as the table keeps what the case
        // before wrote.
        Term("DateSuggestion/what", c.whatTerm);
        Term("DateSuggestion/where", R"({"array":[{"id":1,"text":"at home"}]})");
        Term("DateSuggestion/with", R"({"array":[{"id":1,"text":"together"}]})");
        Term("DateSuggestion/when", R"({"array":[{"id":1,"text":"tonight"}]})");
        Term("DateSuggestion/combination", c.combination);
        EXPECT_EQ(Start().resultText->text(), c.shown);
    }
}

TEST(DateSuggestionText, ReplaceStrLeavesTheBareArray) {
    // The wrapper object around the list is stripped from both ends, leaving text that starts and
    // ends with the array's brackets.
    EXPECT_EQ(DateSuggestionManager::ReplaceStr(R"({"array":[{"id":1,"text":"a"}]})"),
              R"([{"id":1,"text":"a"}])");
    // Text that is already a bare array passes through unchanged.
    EXPECT_EQ(DateSuggestionManager::ReplaceStr("[1,2]"), "[1,2]");
}

}  // namespace
