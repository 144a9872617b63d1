/*
 * Checks that the keys the app declares match the shared defaults file, that look-ups read the
 * right keys, and that a settings file can override them but is held to their types. Settings are
 * shared by the whole process, so each test declares the app's keys before loading, and TearDown
 * restores the defaults and deletes the temporary file.
 */
#include "app/core/AppSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/json/Mapper.h"
#include "engine/settings/Settings.h"
#include "engine/storage/AtomicFile.h"

namespace {

namespace fs = std::filesystem;

class AppSettingsTest : public ::testing::Test {
  protected:
    void TearDown() override {
        engine::Settings::ResetToDefaults();
        fs::remove(file_);
    }
    // The process id keeps test processes running at the same time off each other's file.
    fs::path file_ = fs::temp_directory_path() / ("velmor-app-settings-" + std::to_string(::getpid()) + ".json");
    engine::LogCapture log_;
};

TEST_F(AppSettingsTest, TheAppsKeysComeFromTheSharedDefaults) {
    AppSettings::Declare();
    ASSERT_TRUE(engine::Settings::ResetToDefaults().ok);
    auto doc = engine::json::Parse(*engine::AtomicFile::Read(engine::Settings::DefaultsFile()));
    ASSERT_TRUE(doc.Ok()) << doc.error;
    // Checked both ways: each declared key has a default in the file, and each key in the file is
    // declared, since TypeOf throws for an unknown one.
    for (const auto& key : engine::Settings::Keys()) EXPECT_TRUE(doc.value->contains(key)) << key;
    for (const auto& [key, value] : doc.value->items()) {
        EXPECT_NO_THROW(engine::Settings::TypeOf(key)) << key << " is declared by nobody";
    }
    // Each look-up reads its own key of the file.
    const auto& file = *doc.value;
    // Expected values come from the file, so editing a default doesn't break the test, but reading
    // a neighbouring key does.
    for (std::string role : {"Chat", "Paired", "Home", "OpenGame", "StreakReminder"}) {
        EXPECT_EQ(AppSettings::PushTemplateId(role), file["push.template." + role].get<std::string>()) << role;
    }
    EXPECT_EQ(AppSettings::AttributionToken("PairingComplete"),
              file["attribution.token.PairingComplete"].get<std::string>());
    EXPECT_EQ(AppSettings::StorePageUrl(), engine::Settings::WorldBaseUrl() + "/store/velmor");
    EXPECT_EQ(AppSettings::DeveloperAids(), file["dev.aids"].get<bool>());
    EXPECT_EQ(log_.Count("unknown field"), 0);
}

TEST_F(AppSettingsTest, ASettingsFileSetsTheAppsKeysAndIsCheckedForThem) {
    AppSettings::Declare();
    std::ofstream(file_) << R"({"app.buildNumber": 57, "dev.aids": true, "links.terms": "https://example.test/t"})";
    ASSERT_TRUE(engine::Settings::LoadFile(file_.string()).ok);
    EXPECT_EQ(AppSettings::AppBuildNumber(), 57);
    EXPECT_TRUE(AppSettings::DeveloperAids());
    EXPECT_EQ(AppSettings::TermsUrl(), "https://example.test/t");

    // The temporary stream closes at the end of the statement, so the text is on disk before
    // LoadFile reads it.
    std::ofstream(file_) << R"({"app.buildNumber": "57"})";
    auto bad = engine::Settings::LoadFile(file_.string());
    EXPECT_FALSE(bad.ok);
    EXPECT_NE(bad.error.find("field \"app.buildNumber\" must be an integer"), std::string::npos) << bad.error;
    // The first file had set 57, so a rejected file brings back the default 1, not the last good
    // value.
    EXPECT_EQ(AppSettings::AppBuildNumber(), 1) << "the default stays";
}

}  // namespace
