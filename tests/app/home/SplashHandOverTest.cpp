// The loading overlay's hand-over from the splash to the first screen, on the virtual clock: a new
// install, a stored account, a start that must open the chat, and nothing before the version gate.
#include "support/app/home/ShellScene.h"
#include "app/core/PrefKeys.h"
#include "app/home/WaitingManager.h"
#include "app/kit/IconList.h"
#include "engine/anim/Animator.h"
#include "engine/services/AttributionClient.h"

namespace {

// Steps the loading overlay through start-up and watches what it uncovers: the welcome screen for
// a new install, the dashboard and bar for a stored account, or the chat when forceChat is set.
// SetUp builds the asset loader, three welcome slides and the splash. The tests then set the
// assets and version flags, by StartUpDone or one at a time, and advance the clock. The overlay,
// the landing screen and the shell are separate objects, so the tests check them side by side.
class SplashHandOver : public ShellScene {
  protected:
    void SetUp() override {
        ShellScene::SetUp();
        auto& services = engine::SceneObject::Create("Assets");
        assets = &services.AddComponent<AddressableManager>();
        icons = &services.AddComponent<IconList>();
        // Icons and slides are made in the same order, because the hand-over is later checked by
        // index: slide 0 must show icon 0, and so on.
        for (int i = 0; i < 3; ++i) {
            auto sprite = std::make_shared<engine::media::Sprite>();
            icons->landingSlider.push_back({"welcomeScreen0" + std::to_string(i), sprite});
            landing->carouselImages.push_back(
                &ui::Image(*landing->LandingCanvasGroup.Get(), "Slide" + std::to_string(i)).component());
        }
        waiting = &ui::Root("Loading").Stretch().object().AddComponent<WaitingManager>();
        waiting->BuildSplash(*icons);
        Step();
    }
    void TearDown() override {
        LandingManager::forceChat = false;
        // The tracking status and forceChat are static, so they outlive the scene. If they were
        // not put back, a later test could start with the chat asked for or with its overlay held
        // up.
        engine::services::AttributionClient::SetTrackingStatus(
            engine::services::AttributionClient::kNoConsentQuestion);
        ShellScene::TearDown();
    }
    // The assets are in and the version gate has passed.
    void StartUpDone() {
        assets->isLoaded = true;
        landing->checkedAppVersion = true;
    }
    bool Welcomed() const { return Shown(landing->LandingCanvasGroup.Get()); }

    AddressableManager* assets = nullptr;
    IconList* icons = nullptr;
    WaitingManager* waiting = nullptr;
};

}  // namespace

TEST_F(SplashHandOver, TheOverlayIsUpFromTheWakeAndTakesEveryTouch) {
    EXPECT_TRUE(waiting->IsShowing());
    EXPECT_TRUE(waiting->itIsLoading);
    EXPECT_EQ(EventCount("loading", "open"), 0) << "the start-up's own overlay sends no event";
    EXPECT_TRUE(TouchLandsOn(*waiting->Overlay()));
}

TEST_F(SplashHandOver, ANewInstallGetsTheWelcomeScreenOnceTheSplashHasPlayed) {
    for (bool firstTime : {false, true}) {
        SCOPED_TRACE(firstTime ? "first time set" : "first time not set");
        if (firstTime) {
            // Start over with a fresh overlay, as a new run would.
            engine::Destroy(&waiting->object());
            Step();
            waiting = &ui::Root("Loading").Stretch().object().AddComponent<WaitingManager>();
            waiting->BuildSplash(*icons);
            landing->LandingCanvasGroup->SetActive(false);
            // The first round filled the slides. Emptying them makes the second round prove that
            // it sets the sprites itself.
            for (auto& slide : landing->carouselImages) slide->SetSprite(nullptr);
            assets->isLoaded = false;
            landing->checkedAppVersion = false;
            log().Clear();
            events.clear();
        }
        waiting->firstTime = firstTime;
        RunFor(2);
        EXPECT_TRUE(waiting->IsShowing()) << "nothing before the assets and the version gate";
        EXPECT_FALSE(Welcomed());
        assets->isLoaded = true;
        // Loaded assets alone must not end the splash; the version flag is still false during this
        // half second.
        RunFor(0.5);
        EXPECT_TRUE(waiting->IsShowing());
        landing->checkedAppVersion = true;
        Step();
        EXPECT_TRUE(waiting->splashIsDone);
        EXPECT_FALSE(waiting->IsShowing());
        EXPECT_TRUE(Welcomed());
        EXPECT_FALSE(TouchLandsOn(*waiting->Overlay()));
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ(landing->carouselImages[i]->sprite, icons->landingSlider[i].icon) << i;
        EXPECT_EQ(EventCount("loading", "end"), 1);
        // With firstTime set, a hide request also arrives when loading has already ended, which
        // gives the one warning. The end event is still sent once in both rounds.
        EXPECT_EQ(
            log().Count("hide loading request but there is no loading screen!", engine::LogLevel::Warning),
            firstTime ? 1 : 0);
        EXPECT_EQ(MainManager::Instance.Get(), nullptr) << "no account, no dashboard";
    }
}

TEST_F(SplashHandOver, AStoredAccountGetsItsDashboardOnceAndTheBarThenALateChat) {
    engine::Prefs::SetString(PrefKeys::HasBeenCreatedProfile, "yes");
    SignIn(true);
    StartUpDone();
    Step();
    ASSERT_TRUE(MainManager::Instance) << "the home page wakes as soon as the assets are in";
    auto* dashboard = MainManager::Instance.Get();
    EXPECT_FALSE(Shown(landing->nav.Get())) << "the bar waits for the splash";
    EXPECT_TRUE(waiting->IsShowing());
    RunFor(1.3);
    EXPECT_TRUE(Shown(landing->nav.Get()));
    // landed and splashIsDone are two stages. The bar has been shown, yet the hand-over goes on,
    // and that is why a chat asked for later in this test is still answered.
    EXPECT_TRUE(waiting->landed);
    EXPECT_FALSE(waiting->splashIsDone);
    EXPECT_TRUE(waiting->IsShowing()) << "the account restore uncovers the screen";
    // The bar shows once: the page on screen may hide it again.
    landing->DisableNav();
    RunFor(0.5);
    EXPECT_FALSE(Shown(landing->nav.Get()));
    // The same dashboard pointer and a single HomePage child show that the longer wait did not
    // build the home page again.
    EXPECT_EQ(MainManager::Instance.Get(), dashboard);
    EXPECT_EQ(ChildrenNamed(Pages(), "HomePage"), 1);

    // The test hides the overlay itself, in place of the account restore. With the chat flag set
    // as well, the next step can finish the hand-over.
    waiting->HideWaiting();
    LandingManager::forceChat = true;
    Step();
    EXPECT_TRUE(waiting->splashIsDone);
    EXPECT_EQ(shell->currentPage, 2);
    ASSERT_TRUE(shell->ChatPage());
    EXPECT_TRUE(TouchLandsOn(*shell->ChatPage()));
    // The overlay was already hidden by the call above, so the hand-over's own hide finds no
    // loading to end and just warns.
    EXPECT_EQ(log().Count("hide loading request but there is no loading screen!", engine::LogLevel::Warning),
              1);
    RunFor(1);
    EXPECT_EQ(shell->currentPage, 2) << "the hand-over has ended";
}

TEST_F(SplashHandOver, HidingFollowsTheLoadingStateTheBuildGateAndTheTrackingQuestion) {
    // The start-up's overlay ends with an event; a second hide only warns.
    waiting->HideWaiting();
    waiting->HideWaiting();
    EXPECT_EQ(EventCount("loading", "end"), 1);
    EXPECT_EQ(log().Count("hide loading request but there is no loading screen!", engine::LogLevel::Warning),
              1);
    // The tracking question keeps the overlay up, yet the loading has ended.
    engine::services::AttributionClient::SetTrackingStatus(0);
    waiting->ShowWaiting(true);
    waiting->HideWaiting();
    EXPECT_TRUE(waiting->IsShowing());
    // Showing and loading come apart here: the end event has been sent and itIsLoading is false,
    // while the overlay stays up for the question.
    EXPECT_FALSE(waiting->itIsLoading);
    EXPECT_EQ(EventCount("loading", "end"), 2);
    EXPECT_EQ(log().Count("[Adjust popup] show"), 1);
    engine::services::AttributionClient::SetTrackingStatus(3);
    waiting->HideWaiting();
    EXPECT_FALSE(waiting->IsShowing());
    // Of the four hides in this test, the first and third end a loading and send the event. The
    // second and fourth find none and warn, which makes two of each. The fourth still takes the
    // overlay down, since the tracking status no longer holds it.
    EXPECT_EQ(EventCount("loading", "end"), 2);
    EXPECT_EQ(log().Count("hide loading request but there is no loading screen!", engine::LogLevel::Warning),
              2);
}
