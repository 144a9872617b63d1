// A new install in the real start-up scene, on the virtual clock against the in-process world:
// from the welcome screen through the questionnaire to the account, its chat user with the name
// and photo, the home page under the pairing page and the notification prompt; and what a scene
// reload leaves of the run that was under way.
#include <filesystem>

#include "support/app/startup/StartupSceneTest.h"
#include "app/core/GlobalDataStore.h"
#include "app/core/HttpUtility.h"
#include "app/core/PrefKeys.h"
#include "app/home/HomePage.h"
#include "app/home/NotificationManager.h"
#include "app/home/WaitingManager.h"
#include "engine/chat/ChatClient.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/push/PushClient.h"
#include "world/rest/RestService.h"

namespace {

class NewInstallScene : public StartupSceneTest {
  protected:
    void SetUp() override {
        StartupSceneTest::SetUp();
        BuildScene();
    }

    engine::SceneObject* Find(const std::string& path) {
        auto* landing = LandingManager::Instance.Get();
        return landing ? landing->object().Find(path) : nullptr;
    }
    bool Visible(const std::string& path) {
        auto* obj = Find(path);
        return obj && obj->activeInHierarchy();
    }
    // Whether a press at the centre of `path` lands on it (or on something inside it).
    bool Reachable(const std::string& path) {
        auto* obj = Find(path);
        if (!obj || !obj->activeInHierarchy()) return false;
        auto* hit = engine::Input::Raycast(obj->Rect().WorldRect().center());
        for (; hit; hit = hit->parent()) {
            if (hit == obj) return true;
        }
        return false;
    }
    // Taps what a person sees at `path` once it has come in and takes touches; fails the test
    // when nothing takes the tap.
    void Tap(const std::string& path) {
        ASSERT_TRUE(RunUntil([&] { return Reachable(path); }, 10)) << "never reachable: " << path;
        EXPECT_TRUE(engine::Input::Tap(*Find(path)).received()) << "nothing took the tap on " << path;
        Step();
    }
    void WaitForWelcome() {
        ASSERT_TRUE(RunUntil(
            [&] {
                return Visible("LandingCanvasGroup/finishLandingBtn") &&
                       !WaitingManager::Instance->IsShowing();
            },
            30));
    }
    void PickGalleryPhoto() {
        const std::string picture = harness().dataFolder() + "-gallery-photo.png";
        QueueGalleryPhoto(picture, 0xFF9776FF);
        Tap("CreateProfile/Photo/PhotoButton");
        Tap("CreateProfile/SelectImage/Sheet/GalleryHolder/Gallery");
        EXPECT_TRUE(RunUntil([&] { return !Visible("CreateProfile/SelectImage"); }, 10));
        std::filesystem::remove(picture);
    }
    // Welcome screen to the interest step, answering every question.
    void WalkToInterests(const std::string& name, bool withPhoto) {
        Tap("LandingCanvasGroup/finishLandingBtn");
        Tap("CreateProfile/Details/NameCard/NameField");
        engine::Input::TypeText(name);
        Step();
        if (withPhoto) PickGalleryPhoto();
        Tap("CreateProfile/Details/Genders/Male");
        Tap("CreateProfile/Confirm/ConfirmButton");
        // A press in the slider's middle moves it there (a slider takes presses, not clicks).
        const std::string slider = "StageOfRelationship/HowLong/Body/AgeSlider";
        ASSERT_TRUE(RunUntil([&] { return Reachable(slider); }, 10));
        engine::Input::Tap(*Find(slider));
        Step();
        EXPECT_NEAR(LandingManager::Instance->relationAgeSlider->value(), 50, 1);
        Tap("StageOfRelationship/Confirm/ConfirmButton");
        Tap("Interests/Tiles/InterestController/Interest1");
    }
    // The chat user as the chat service holds it, read by a client of the test's own.
    std::optional<engine::chat::ChatUser> ChatUserAtTheService(int id) {
        engine::chat::ChatClient observer(engine::Settings::ChatBaseUrl());
        auto connected = Await(observer.Connect("observer"));
        EXPECT_TRUE(connected.Ok());
        auto users = Await(observer.GetUsers({std::to_string(id)}));
        if (!users.Ok() || !users.value || users.value->empty()) return std::nullopt;
        return users.value->front();
    }
    bool AccountNamed(const std::string& name) {
        for (auto& doc : world().Get<world::RestService>()->Records("users"))
            if (doc.value("name", "") == name) return true;
        return false;
    }
};

}  // namespace

TEST_F(NewInstallScene, TheNewAccountGetsItsChatUserHomePageAndNotificationPrompt) {
    WaitForWelcome();
    const int promptsBefore = NotificationManager::Push().PermissionPrompts();
    WalkToInterests("Ana", true);
    Tap("Interests/Finish/FinishButton");
    ASSERT_TRUE(RunUntil([] { return GameData::myUser.has_value(); }, 20));
    auto* landing = LandingManager::Instance.Get();
    ASSERT_TRUE(RunUntil([&] { return landing->connectedToSendBird; }, 20));
    const int id = GameData::myUser->id;

    // The chat service knows the account under its name, with the photo picked.
    std::optional<engine::chat::ChatUser> chatUser;
    for (int tries = 0; tries < 40 && !(chatUser && !chatUser->profileUrl.empty()); ++tries) {
        RunFor(0.5);
        chatUser = ChatUserAtTheService(id);
    }
    ASSERT_TRUE(chatUser && !chatUser->profileUrl.empty()) << "no photo at the chat service";
    EXPECT_EQ(chatUser->nickname, "Ana");
    auto photo = Await(HttpUtility::GetTextureAsync(chatUser->profileUrl));
    ASSERT_TRUE(photo.Success && photo.Texture);
    EXPECT_EQ(photo.Texture->Width(), 300);

    // The home page waits under the pairing page, built once for the new account; the prompt
    // for notifications follows it.
    ASSERT_TRUE(RunUntil([&] { return HomePage::Instance && HomePage::Instance->initCount > 0; }, 20));
    ASSERT_TRUE(RunUntil([&] { return NotificationManager::Push().PermissionPrompts() > promptsBefore; }, 5));
    RunFor(2);
    EXPECT_EQ(HomePages(), 1);
    EXPECT_EQ(HomePage::Instance->initCount, 1);
    EXPECT_EQ(NotificationManager::Push().PermissionPrompts() - promptsBefore, 1);
    EXPECT_TRUE(NotificationManager::Push().PushEnabled());
    EXPECT_TRUE(landing->PairingSheetOpen());
    EXPECT_EQ(landing->myCodeInput->text(), GameData::myRelation->code.value_or("?"));
    EXPECT_FALSE(WaitingManager::Instance->IsShowing());
}

// A reload mid-run ends the old scene's routines and tasks with it: the questionnaire's step
// change and the account creation waiting out its press never reach the new scene.
TEST_F(NewInstallScene, AReloadEndsTheRunningStepsOfTheOldScene) {
    struct Case {
        const char* what;
        bool toAccount;  // the finish pressed (a task) rather than the welcome start (a routine)
    };
    for (auto [what, toAccount] : {Case{"welcome start", false}, Case{"account creation", true}}) {
        SCOPED_TRACE(what);
        TearDown();
        SetUp();
        WaitForWelcome();
        const std::string name = toAccount ? "Reloaded" : "";
        if (toAccount) {
            WalkToInterests(name, false);
            Tap("Interests/Finish/FinishButton");
        } else {
            Tap("LandingCanvasGroup/finishLandingBtn");
        }
        RunFor(0.2);  // both wait longer than this before they change any screen
        engine::Handle<LandingManager> old = LandingManager::Instance;
        scene().Reload();
        Step();
        ASSERT_FALSE(old.Get());
        WaitForWelcome();
        RunFor(10);
        EXPECT_TRUE(Visible("LandingCanvasGroup"));
        EXPECT_FALSE(Visible("CreateProfile"));
        EXPECT_FALSE(LandingManager::Instance->PairingSheetOpen());
        EXPECT_FALSE(GameData::myUser);
        EXPECT_FALSE(engine::Prefs::HasKey(PrefKeys::HasBeenCreatedProfile));
        if (toAccount) {
            EXPECT_FALSE(AccountNamed(name));
        }
    }
}
