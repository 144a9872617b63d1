// The seed content the world serves reads into the app's records, and its remote configuration
// gives the values start-up relies on.
#include <fstream>
#include <sstream>

#include "support/app/core/AppCoreTest.h"
#include "app/core/VelmorClass.h"
#include "engine/json/Json.h"

namespace {

// A file that cannot be opened gives an empty string and no error here, so a wrong path only shows
// up as a failed check in the caller.
std::string ReadContent(const std::string& relative) {
    std::ifstream in(std::string(VELMOR_SOURCE_DIR) + "/content/" + relative);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Unreadable text, a null value and an empty list fail at separate checks, and the trace adds the
// file name. A failed ASSERT leaves only this helper, so the files after it are still checked.
template <class T>
void ExpectList(const std::string& file) {
    SCOPED_TRACE(file);
    auto read = engine::json::FromJson<std::vector<T>>(ReadContent(file));
    ASSERT_TRUE(read.Ok()) << read.error;
    ASSERT_TRUE(read.value);
    EXPECT_FALSE(read.value->empty());
}

}  // namespace

TEST(SeedContent, EveryCatalogueFileReadsIntoItsRecords) {
    ExpectList<VelmorClass::VL_SUB_category>("catalogue/subcategories.json");
    ExpectList<VelmorClass::Vl_Game>("catalogue/games.json");
    ExpectList<VelmorClass::Vl_DailyCheckIn>("catalogue/checkins.json");
    ExpectList<VelmorClass::LocalizedPoleClass>("catalogue/polls.json");
}

TEST_F(AppCoreTest, SeedRemoteConfigurationAppliesItsValues) {
    std::string json = ReadContent("remote-config/production.json");
    EconomyServices::client.fetchConfig = [json](std::string) -> engine::Task<EconomyServices::Fetch> {
        co_return EconomyServices::Fetch{true, "", json};
    };
    auto& root = engine::SceneObject::Create("App");
    auto& config = root.AddComponent<EconomyServices>();
    RunFor(0.1);
    EXPECT_TRUE(config.loaded);
    EXPECT_TRUE(MainManager::replayGames.isActive);
    EXPECT_EQ(MainManager::replayGames.days, 7);
    // -1 is stored explicitly in the content; a missing key would give 0.
    EXPECT_EQ(config.GetRemoteInt("toDay"), -1);
    // The weekday entries are read by index from 0 to 6, so these two checks cover the first and
    // the last place of a weekly list.
    EXPECT_EQ(config.GetRemoteWeekdayEntry("poleIds", 0).value_or(0), 301);
    EXPECT_EQ(config.GetRemoteWeekdayEntry("targetGame", 6).value_or(0), 8101);
    // The list comes back as compact text without spaces, so this compares the form as well as the
    // numbers.
    EXPECT_EQ(config.GetRemoteJson("poleIds"), "[301,302,303,304,305,306,307]");
}
