// Remote configuration, analytics and start-up assets through the engine's clients against the
// world's online services.
#include <memory>

#include "support/app/core/AppCoreTest.h"
#include "app/home/WaitingManager.h"
#include "engine/services/AssetCatalogue.h"
#include "support/WorldTest.h"
#include "world/services/AnalyticsSink.h"

namespace {

// Runs the app's components against the shared world. The recorder is cleared after the base
// set-up so that events leave through the engine's client and reach the world's sink.
class OnlineWorld : public testing_support::SharedWorldTest<AppCoreTest> {
  protected:
    void SetUp() override {
        SharedWorldTest::SetUp();
        LudraAnalyticsManager::recorder = nullptr;  // the engine's analytics client
    }
    void TearDown() override {
        // The catalogue is static, so a screen left registered would reach later tests.
        engine::services::AssetCatalogue::UnregisterScreen("screens/Landing");
        SharedWorldTest::TearDown();
    }
};

}  // namespace

TEST_F(OnlineWorld, StartUpFetchesTheConfigurationAndLoadsTheScreens) {
    // The screen must be registered before the manager that names it starts loading.
    engine::services::AssetCatalogue::RegisterScreen(
        "screens/Landing", [](engine::SceneObject& parent) { return &parent.CreateChild("LandingScreens"); });
    auto& root = engine::SceneObject::Create("App");
    auto& assets = root.AddComponent<AddressableManager>();
    assets.assetReference = {"screens/Landing"};
    auto& config = root.AddComponent<EconomyServices>();
    auto& analytics = root.AddComponent<LudraAnalyticsManager>();
    ASSERT_TRUE(RunUntil([&] { return assets.isLoaded; }, 20));
    EXPECT_TRUE(config.loaded);
    // The fetched value 3 must also arrive in attemptNumber, which shows that the asset manager
    // works from the remote configuration.
    EXPECT_EQ(config.GetRemoteInt("sendBirdAttempts"), 3);
    EXPECT_EQ(assets.attemptNumber, 3);
    EXPECT_TRUE(MainManager::replayGames.isActive);
    EXPECT_NE(root.Find("LandingScreens"), nullptr);

    analytics.SendEventLGS("Main", "Home", {{"section", std::string("Featured")}});
    auto* sink = world().Get<world::AnalyticsSink>();
    // Events arrive some time after they are sent, so the sink is polled before its last entry is
    // read.
    ASSERT_TRUE(RunUntil([&] { return !sink->Events("Main").empty(); }, 10));
    auto event = sink->Events("Main").back();
    EXPECT_EQ(event.params.value("actionName", ""), "Home");
    EXPECT_EQ(event.params.value("section", ""), "Featured");
    EXPECT_FALSE(event.playerId.empty());
}

TEST_F(OnlineWorld, UnreachableConfigurationEndsOnTheNoConnectionScreen) {
    // The fault is in place before any component exists, so the first fetch already fails. By the
    // time the no-connection screen shows, four attempts have been made and nothing has loaded.
    world().InjectFault("/config/fetch", world::Fault{world::Fault::Kind::Fail, 100, 0});
    auto& root = engine::SceneObject::Create("App");
    auto& landing = root.AddComponent<LandingManager>();
    root.AddComponent<WaitingManager>();
    auto& config = root.AddComponent<EconomyServices>();
    ASSERT_TRUE(RunUntil([&] { return landing.noConnectionShown; }, 30));
    EXPECT_EQ(config.fetchAttempts, 4);
    EXPECT_FALSE(config.loaded);
}
