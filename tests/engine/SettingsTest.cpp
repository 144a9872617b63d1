/*
 * Checks how settings that live in static storage get their values: built-in defaults first, then
 * a file named by a flag or an environment variable, then overrides made in code. The fixture
 * resets that shared state before and after each test, because whatever one test loads or
 * overrides would otherwise be read by the next. Tests write a temporary JSON file, load it and
 * read the values back through the getters, while the captured log shows which unknown fields were
 * warned about. Keys that belong to a program must be declared before they can be read.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/json/Mapper.h"
#include "engine/settings/Settings.h"
#include "engine/storage/AtomicFile.h"

namespace fs = std::filesystem;
using engine::Settings;

namespace {

class SettingsTest : public ::testing::Test {
  protected:
    // A fatal failure here makes the test framework skip the test body, so no test runs on
    // settings that could not be reset.
    void SetUp() override { ASSERT_TRUE(Settings::ResetToDefaults().ok); }
    void TearDown() override {
        ::unsetenv("VELMOR_SETTINGS");
        // The variable is cleared as well as the settings because it belongs to the process: left
        // set, it would steer a later test's Load.
        Settings::ResetToDefaults();
        // Removing a file that does not exist is no error, so tests that never call Write end here
        // in the same way.
        fs::remove(file);
    }
    // The stream is a temporary that closes at the end of its statement, so the content is on file
    // before the path is returned. Each call truncates the same file, so a second Write replaces
    // the first.
    std::string Write(const std::string& content) {
        std::ofstream(file) << content;
        return file.string();
    }
    // The process id keeps test processes running side by side from overwriting each other's file.
    fs::path file = fs::temp_directory_path() / ("velmor-settings-" + std::to_string(::getpid()) + ".json");
    engine::LogCapture log;
};

// Reads the addresses anew on each call, so a test can compare them before and after the world
// moves. PingHost is left out because it carries no scheme.
std::vector<std::string> Addresses() {
    return {Settings::RestBaseUrl(),         Settings::ChatBaseUrl(),        Settings::PushBaseUrl(),
            Settings::RemoteConfigBaseUrl(), Settings::AnalyticsBaseUrl(),   Settings::GeolocationBaseUrl(),
            Settings::AssetsBaseUrl(),       Settings::AttributionBaseUrl(), Settings::PingUrl()};
}

TEST_F(SettingsTest, DefaultsPointAtALocalWorldAndMoveWithIt) {
    // Searching backwards from position 0 can only match at the start, so a result of 0 means the
    // address begins with this prefix.
    for (const auto& url : Addresses()) EXPECT_EQ(url.rfind("http://127.0.0.1:", 0), 0u) << url;
    EXPECT_EQ(Settings::PingHost(), "127.0.0.1");
    EXPECT_TRUE(Settings::RestBaseUrl().ends_with("/velmor"));

    // The trailing slash is deliberate: joined with "/velmor" it must still give a single slash,
    // as the exact comparison below demands.
    Settings::SetWorldBaseUrl("http://127.0.0.1:40123/");
    for (const auto& url : Addresses()) EXPECT_EQ(url.rfind("http://127.0.0.1:40123/", 0), 0u) << url;
    EXPECT_EQ(Settings::RestBaseUrl(), "http://127.0.0.1:40123/velmor");
}

TEST_F(SettingsTest, EverySettingHasADefaultAndIdsComeFromTheSharedFile) {
    // Parses the defaults file directly, so the keys are held against the file itself and not
    // against what Settings made of it.
    auto doc = engine::json::Parse(*engine::AtomicFile::Read(Settings::DefaultsFile()));
    ASSERT_TRUE(doc.Ok()) << doc.error;
    for (const auto& key : Settings::Keys()) EXPECT_TRUE(doc.value->contains(key)) << key;
    // The file also holds the app's keys, which the engine alone does not know: no warning.
    EXPECT_EQ(log.Count("unknown field"), 0);
    // The push REST key is the one the world is configured with: both read this file.
    EXPECT_EQ(Settings::PushRestKey(), (*doc.value)["push.restKey"].get<std::string>());
    // The equality above would also hold for two empty strings.
    EXPECT_FALSE(Settings::PushRestKey().empty());
}

TEST_F(SettingsTest, AFileOverridesTheDefaultsAndUnknownFieldsOnlyWarn) {
    // "app.buildNumber" is another program's key (the defaults list it): held back silently.
    auto path = Write(R"({"rest.baseUrl":"https://api.example.test/velmor","app.buildNumber":57,)"
                      R"("push.appId":"from-file","shinyNewThing":1})");
    const char* argv[] = {"velmor", "--settings", path.c_str()};
    ::setenv("VELMOR_SETTINGS", "/nonexistent/ignored.json", 1);  // the flag wins over the variable
    auto r = Settings::Load(3, argv);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(Settings::RestBaseUrl(), "https://api.example.test/velmor");
    EXPECT_EQ(Settings::PushAppId(), "from-file");
    EXPECT_EQ(Settings::ChatBaseUrl().rfind("http://127.0.0.1:", 0), 0u);  // untouched default
    // This count wants the warning for the one unknown key; the next has no level, so a message
    // about "app.buildNumber" at another level would raise it to 2.
    EXPECT_EQ(log.Count("unknown field \"shinyNewThing\" ignored", engine::LogLevel::Warning), 1);
    EXPECT_EQ(log.Count("unknown field"), 1);

    const char* noFlag[] = {"velmor"};
    ::setenv("VELMOR_SETTINGS", path.c_str(), 1);
    ASSERT_TRUE(Settings::Load(1, noFlag).ok);
    EXPECT_EQ(Settings::PushAppId(), "from-file");
}

// A program's own keys, as the app declares them.
const Settings::Key kProgramKeys[] = {{"app.buildNumber", Settings::Type::Int}, {"dev.aids", Settings::Type::Bool}};

TEST_F(SettingsTest, AProgramsKeysAreReadWhenDeclaredEvenAfterTheFile) {
    const Settings::Key later[] = {{"dev.accountName", Settings::Type::Text}};
    // Reading an undeclared key throws, while overriding one merely returns false. Declarations
    // outlast ResetToDefaults, so this needs a key that nothing declared earlier in the process.
    EXPECT_THROW(Settings::GetText("dev.accountName"), std::logic_error);
    EXPECT_FALSE(Settings::Override("dev.accountName", "x"));

    ASSERT_TRUE(Settings::LoadFile(Write(R"({"dev.accountName":"lee","push.appId":"from-file"})")).ok);
    ASSERT_TRUE(Settings::Override("push.appId", "overridden"));
    Settings::Declare(later);
    EXPECT_EQ(Settings::GetText("dev.accountName"), "lee") << "read again from the same file";
    EXPECT_EQ(Settings::PushAppId(), "overridden") << "overrides survive a declaration";
    Settings::Declare(later);  // again, the same: nothing changes
    EXPECT_EQ(Settings::GetText("dev.accountName"), "lee");

    // The reset drops the file's value but not the declaration: the next read gives an empty
    // string where an undeclared key would throw.
    ASSERT_TRUE(Settings::ResetToDefaults().ok);
    EXPECT_EQ(Settings::GetText("dev.accountName"), "") << "the default";

    // A name may be declared twice only with the same type, and an engine key not at all, even as
    // Text.
    const Settings::Key clash[] = {{"dev.accountName", Settings::Type::Int}};
    const Settings::Key engineKey[] = {{"rest.baseUrl", Settings::Type::Text}};
    EXPECT_THROW(Settings::Declare(clash), std::logic_error);
    EXPECT_THROW(Settings::Declare(engineKey), std::logic_error);
}

TEST_F(SettingsTest, ABadFileIsAnErrorNamingTheFileAndTheField) {
    // Without the declaration these keys would have no type for the bad values below to break.
    Settings::Declare(kProgramKeys);
    struct Case {
        const char* content;
        std::vector<std::string> parts;
    };
    const Case cases[] = {
        {R"({"push.appId": 12})", {"field \"push.appId\" must be a string"}},
        {R"({"app.buildNumber": "57"})", {"field \"app.buildNumber\" must be an integer"}},
        {R"({"dev.aids": 1})", {"field \"dev.aids\" must be true or false"}},
        {R"({"rest.baseUrl": "x",)", {"is not valid JSON", "parse_error"}},
        {R"(["rest.baseUrl"])", {"must hold a JSON object"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content);
        auto path = Write(c.content);
        auto r = Settings::LoadFile(path);
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.error.find(path), std::string::npos) << r.error;
        for (const auto& part : c.parts) EXPECT_NE(r.error.find(part), std::string::npos) << r.error;
        // In the case with broken JSON, "rest.baseUrl" comes before the syntax error, so this also
        // shows that nothing read ahead of the error is kept.
        EXPECT_EQ(Settings::RestBaseUrl().rfind("http://127.0.0.1:", 0), 0u);  // the defaults stay
    }
    auto missing = Settings::LoadFile("/nonexistent/velmor.json");
    EXPECT_FALSE(missing.ok);
    EXPECT_NE(missing.error.find("/nonexistent/velmor.json"), std::string::npos);
}

TEST_F(SettingsTest, OverridesAreTypedAndUnknownKeysRefused) {
    Settings::Declare(kProgramKeys);
    EXPECT_TRUE(Settings::Override("app.buildNumber", "12"));
    EXPECT_EQ(Settings::GetInt("app.buildNumber"), 12);
    EXPECT_TRUE(Settings::Override("dev.aids", "true"));
    EXPECT_TRUE(Settings::GetBool("dev.aids"));
    // Text that does not parse as the key's type is refused with false and no exception; "yes" is
    // not accepted for a Bool either.
    EXPECT_FALSE(Settings::Override("app.buildNumber", "twelve"));
    EXPECT_FALSE(Settings::Override("dev.aids", "yes"));
    EXPECT_FALSE(Settings::Override("no.such.key", "1"));
    EXPECT_THROW(Settings::GetText("no.such.key"), std::logic_error);
}

}  // namespace
