/*
 * Checks how a text is looked up by term and language, and what happens when either is absent. The
 * lookup tries the current language, then English, then returns the key itself. Table and language
 * are static state shared by every test in the process, so the fixture resets both after each one.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "app/core/LxLocManager.h"
#include "support/EngineTest.h"

namespace {

class LocalisationTest : public testing_support::EngineTest {
  protected:
    void TearDown() override {
        LxLocManager::SetTable({});
        LxLocManager::SetLanguage("English");
        EngineTest::TearDown();
    }
};

TEST_F(LocalisationTest, TheShippedTableGivesEveryLanguageAndFallsBackToEnglishThenTheKey) {
    ASSERT_EQ(LxLocManager::LoadTable(std::string(VELMOR_SOURCE_DIR) + "/content/localisation.json"), "");
    struct Case {
        const char* language;
        const char* key;
        const char* expected;
    };
    // Klingon has no texts, so its case reads in English; the last key is in no language and comes
    // back unchanged.
    for (auto c : {Case{"English", "DailyPoll/dpChat", "Chat about it"},
                   Case{"German", "DailyPoll/dpChat", "Darüber reden"},
                   Case{"Swedish", "Pairing/startPlaying", "Börja spela"},
                   Case{"Klingon", "Game/myPartner", "My partner"},  // unknown language: English
                   Case{"French", "Nowhere/missing", "Nowhere/missing"}}) {
        SCOPED_TRACE(std::string(c.language) + " " + c.key);
        LxLocManager::SetLanguage(c.language);
        EXPECT_EQ(LxLocManager::text(c.key), c.expected);
    }
}

TEST_F(LocalisationTest, ABrokenTableIsReportedAndTheOldOneKept) {
    LxLocManager::SetTerm("A/b", "English", "kept");
    std::string path = harness().dataFolder() + "/loc.json";
    std::ofstream(path) << R"({"A/b": {"English": 3}})";
    // The broken file reuses the key A/b with a number as its text. An empty return means success,
    // so both loads must return an error, and "kept" must survive them.
    EXPECT_NE(LxLocManager::LoadTable(path).find("not a string"), std::string::npos);
    EXPECT_NE(LxLocManager::LoadTable(harness().dataFolder() + "/none.json"), "");
    EXPECT_EQ(LxLocManager::text("A/b"), "kept");
}

TEST_F(LocalisationTest, AMissingLanguageReadsInEnglishAndAnAbsentTermIsLoggedOnce) {
    LxLocManager::SetTable({{"Home/title", {{"English", "Home"}, {"French", "Accueil"}}}});
    LxLocManager::SetLanguage("Finnish");
    EXPECT_EQ(LxLocManager::text("Home/title"), "Home");
    LxLocManager::SetLanguage("French");
    EXPECT_EQ(LxLocManager::text("Home/title"), "Accueil");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(LxLocManager::text("Home/nowhere"), "Home/nowhere");
    // Three lookups of the absent term leave a single warning.
    EXPECT_EQ(log().Count("no term \"Home/nowhere\"", engine::LogLevel::Warning), 1);
}

}  // namespace
