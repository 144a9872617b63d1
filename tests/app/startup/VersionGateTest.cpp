// The version gate in the real scene: a build older than the remote "Build" keeps the loading
// overlay up and shows the forced-update page over it, where a person can reach its buttons.
#include "app/core/AppSettings.h"
#include "support/app/core/WorldPhoneTest.h"
#include "app/home/UIManager.h"
#include "app/home/WaitingManager.h"
#include "app/startup/ForceUpdate.h"
#include "app/startup/LandingManager.h"
#include "app/startup/StartupScene.h"
#include "engine/input/Input.h"

namespace {

class VersionGate : public WorldPhoneTest {
  protected:
    void SetUp() override {
        WorldPhoneTest::SetUp();
        AppSettings::Declare();
    }
    void StartPhone(int build) {
        ASSERT_TRUE(engine::Settings::Override("app.buildNumber", std::to_string(build)));
        scene().SetBuilder(BuildStartupScene);
        scene().Build();
        // The gate runs once the configuration and the assets are in (network answers).
        ASSERT_TRUE(RunUntil([&] { return LandingManager::Instance && LandingManager::Instance->checkedAppVersion; }, 20));
    }
};

TEST_F(VersionGate, AnOutdatedBuildShowsTheForcedUpdatePageAboveTheOverlay) {
    StartPhone(0);
    auto* page = UIManager::Instance->forceUpdate.Get();
    ASSERT_TRUE(page);
    RunFor(3.4);
    EXPECT_FALSE(page->activeInHierarchy());
    ASSERT_TRUE(RunUntil([&] { return page->activeInHierarchy(); }, 1));
    EXPECT_TRUE(WaitingManager::Instance->IsShowing()) << "the overlay stays up over an old build";
    auto& forceUpdate = *page->GetComponent<ForceUpdate>();
    // A tap where the button is drawn reaches the button, not the overlay.
    ASSERT_TRUE(engine::Input::Tap(*forceUpdate.smallCTA).Reached(*forceUpdate.smallCTA));
    EXPECT_TRUE(forceUpdate.detailPopup->activeSelf());
}

TEST_F(VersionGate, AnUpToDateBuildNeverShowsIt) {
    StartPhone(1);
    RunFor(4);
    EXPECT_FALSE(UIManager::Instance->forceUpdate->activeInHierarchy());
    EXPECT_FALSE(WaitingManager::Instance->IsShowing());
}

}  // namespace
