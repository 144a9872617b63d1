// The chat connection loop at start-up, on the virtual clock.
#include <optional>
#include <string>
#include <vector>

#include "support/app/core/AppCoreTest.h"
#include "app/core/AddressableManager.h"
#include "app/core/ApiManager.h"
#include "app/core/PrefKeys.h"
#include "app/home/NotificationManager.h"
#include "app/settings/SettingsPageManager.h"
#include "engine/core/MainThread.h"
#include "engine/core/Time.h"
#include "engine/push/PushClient.h"
#include "engine/ui/Builder.h"
#include "world/World.h"

namespace {

// Drives the start-up chat connection with a replaced connector that records each attempt and
// keeps its callback, so a test decides when and in which order the attempts are answered. Start
// must come first: it installs the config answer and the connector, stores an account id and
// builds the components, after which RunFor and RunUntil move the clock. Outcomes are read from
// the "userId: " log lines, which give the id a restore began with, and from the static
// sendBirdDown. Two tests run against a started world, one of them with the engine's own chat
// client in place of the recorder.
struct Attempt {
    double at;
    std::string id;
    LandingManager::ChatUserCallback answer;
};

class ConnectionLoop : public AppCoreTest {
  protected:
    // The chat users the account restores were started with, in order (the restore's first line).
    std::vector<std::string> RestoredAs() {
        // The log is the only record of restores used here. rfind with position 0 matches at the
        // start of the line only, and the prefix is 8 characters long, so "userId: 42" yields
        // "42".
        std::vector<std::string> ids;
        for (const auto& line : log().Lines()) {
            if (line.text.rfind("userId: ", 0) == 0) ids.push_back(line.text.substr(8));
        }
        return ids;
    }
    void Start(const std::string& config) {
        attempts.clear();
        // The config is captured by value because this handler stays in a static client after
        // Start's argument is gone.
        EconomyServices::client.fetchConfig = [config](std::string) -> engine::Task<EconomyServices::Fetch> {
            co_return EconomyServices::Fetch{true, "", config};
        };
        LandingManager::chatConnector = [this](std::string id, LandingManager::ChatUserCallback cb) {
            // The attempt is stored before it is failed, so the index handed to Fail already
            // exists.
            attempts.push_back({engine::Time::unscaledTime, id, std::move(cb)});
            if (autoFail) Fail(attempts.size() - 1);
        };
        // A stored account id is what makes the loop connect at all;
        // NoStoredAccountLoadsWithoutConnecting removes it again to show the other path.
        engine::Prefs::SetString(PrefKeys::HasBeenCreatedProfile, "42");
        auto& root = engine::SceneObject::Create("App");
        landing = &root.AddComponent<LandingManager>();
        assets = &root.AddComponent<AddressableManager>();
        root.AddComponent<EconomyServices>();
    }
    void Fail(size_t i) {
        // The callback is copied out of the vector, since a later attempt may reallocate it before
        // the posted call runs. Posting also means the answer never arrives inside the connector's
        // own call.
        auto cb = attempts[i].answer;
        engine::MainThread::Post([cb] { cb(std::nullopt); });
    }
    // The chat user always carries the id "42", whatever id was asked for.
    // NewRunSupersedesTheOldOne relies on this: it restores "77", so the restored id comes from
    // the run and not from the answer.
    void Succeed(size_t i, std::string profileUrl = "http://pic") {
        auto cb = attempts[i].answer;
        engine::MainThread::Post([cb, profileUrl] { cb(LandingManager::ChatUser{"42", "Ana", profileUrl}); });
    }
    std::vector<double> Times() const {
        std::vector<double> out;
        // Rounding to a tenth of a second hides the offset that frame steps add: 6.04 becomes 6.
        for (auto& a : attempts) out.push_back(std::round(a.at * 10) / 10);
        return out;
    }

    std::vector<Attempt> attempts;
    bool autoFail = true;
    LandingManager* landing = nullptr;
    AddressableManager* assets = nullptr;
};

}  // namespace

TEST_F(ConnectionLoop, AttemptsEverySixSecondsThenRestoresWithoutChatOnce) {
    struct Case {
        const char* config;
        std::vector<double> times;
    };
    // Two attempts are the least the loop makes: a config without the key, or with 1, gives the
    // same times as 2. Above that each further attempt adds six seconds, so 4 gives 0, 6, 12 and
    // 18.
    for (const auto& c :
         {Case{R"({"Build":1})", {0, 6}}, Case{R"({"sendBirdAttempts":1})", {0, 6}},
          Case{R"({"sendBirdAttempts":2})", {0, 6}}, Case{R"({"sendBirdAttempts":3})", {0, 6, 12}},
          Case{R"({"sendBirdAttempts":4})", {0, 6, 12, 18}}}) {
        SCOPED_TRACE(c.config);
        // Each case needs a fresh scene and an empty log, otherwise the restores and log counts of
        // the case before would be counted again.
        TearDown();
        SetUp();
        Start(c.config);
        RunFor(40);
        ASSERT_FALSE(attempts.empty());
        double first = attempts[0].at;
        std::vector<double> relative;
        // Times are taken relative to the first attempt. With a first attempt at 0.04 the rounded
        // time is 0, the difference rounds to -0.0, and adding 0.0 turns that into a plain 0 for
        // failure messages.
        for (double t : Times()) relative.push_back(std::round((t - first) * 10) / 10 + 0.0);
        EXPECT_EQ(relative, c.times);
        EXPECT_EQ(RestoredAs(), std::vector<std::string>{"0000"});
        EXPECT_TRUE(LandingManager::sendBirdDown);
        EXPECT_EQ(log().Count("SendBird Failed to connect and we using fake user"), 1);
    }
}

TEST_F(ConnectionLoop, DownSwitchRestoresWithoutChatAtOnceAndMakesNoAttempt) {
    // The switch wins over the attempt count: three attempts are configured and none is made.
    Start(R"({"sendBirdDown":true,"sendBirdAttempts":3})");
    RunFor(30);
    EXPECT_TRUE(attempts.empty());
    EXPECT_EQ(RestoredAs(), std::vector<std::string>{"0000"});
    EXPECT_EQ(log().Count("SendBird Down from RC and we using fake user"), 1);
}

TEST_F(ConnectionLoop, SuccessOnThirdAttemptRestoresTheRealIdAndStops) {
    autoFail = false;
    Start(R"({"sendBirdAttempts":4})");
    ASSERT_TRUE(RunUntil([&] { return attempts.size() == 1; }));
    Fail(0);
    // The limit of 7 leaves room for the six-second gap between attempts.
    ASSERT_TRUE(RunUntil([&] { return attempts.size() == 2; }, 7));
    Fail(1);
    ASSERT_TRUE(RunUntil([&] { return attempts.size() == 3; }, 7));
    Succeed(2);
    // Long enough for the fourth configured attempt to show up if the success had not ended the
    // loop.
    RunFor(30);
    EXPECT_EQ(attempts.size(), 3u);
    EXPECT_EQ(RestoredAs(), std::vector<std::string>{"42"});
    EXPECT_FALSE(LandingManager::sendBirdDown);
}

TEST_F(ConnectionLoop, LateSuccessOfAnEarlierAttemptRestoresOnceAndLaterFailureIsIgnored) {
    autoFail = false;
    Start(R"({"sendBirdAttempts":2})");
    // Waiting for the second attempt leaves two unanswered callbacks of the same run, so an answer
    // to the first one still counts although the loop has moved on.
    ASSERT_TRUE(RunUntil([&] { return attempts.size() == 2; }, 10));
    Succeed(0);  // arrives after the second attempt has started
    RunFor(1);
    Fail(1);  // the last attempt fails: no fallback, the account is already restoring
    RunFor(20);
    EXPECT_EQ(RestoredAs(), std::vector<std::string>{"42"});
    EXPECT_FALSE(LandingManager::sendBirdDown);
}

TEST_F(ConnectionLoop, SuccessAfterTheFallbackStartsNoSecondRestore) {
    autoFail = false;
    Start(R"({"sendBirdAttempts":2})");
    ASSERT_TRUE(RunUntil([&] { return attempts.size() == 2; }, 10));
    // The last attempt's failure alone triggers the fallback, even though the first attempt has
    // not been answered yet.
    Fail(1);
    RunFor(1);
    EXPECT_EQ(RestoredAs(), std::vector<std::string>{"0000"});
    Succeed(0);
    RunFor(20);
    // The list still has one entry: a success that comes after the fallback does not replace
    // "0000" with the real id.
    EXPECT_EQ(RestoredAs(), std::vector<std::string>{"0000"});
}

TEST_F(ConnectionLoop, NewRunSupersedesTheOldOne) {
    autoFail = false;
    Start(R"({"sendBirdAttempts":2})");
    ASSERT_TRUE(RunUntil([&] { return attempts.size() == 1; }));
    // Calling the loop directly starts a new run whose first attempt is made before the call
    // returns, which is why the count is checked without running any frames.
    assets->GetSendBirdUser("77", false, true);
    ASSERT_EQ(attempts.size(), 2u);
    Succeed(0);  // the superseded run's answer
    RunFor(1);
    EXPECT_TRUE(RestoredAs().empty());
    Succeed(1);
    RunFor(20);
    EXPECT_EQ(RestoredAs(), std::vector<std::string>{"77"});
    // Still two after more than twenty seconds: the old run does not go on to its own second
    // attempt either.
    EXPECT_EQ(attempts.size(), 2u);
}

// "A connect succeeded" counts per run of the loop: after the start-up run connected, the settings
// reload's run whose attempts all fail still gets its last-attempt callback and goes on as "0000".
TEST_F(ConnectionLoop, ALaterRunStillFallsBackAfterAnEarlierRunConnected) {
    autoFail = false;
    Start(R"({"sendBirdAttempts":2})");
    ASSERT_TRUE(RunUntil([&] { return attempts.size() == 1; }));
    Succeed(0);
    // The second run starts only once the first restore has ended, so the two restores do not
    // overlap.
    ASSERT_TRUE(RunUntil([&] { return RestoredAs().size() == 1 && !landing->restoring; }));
    autoFail = true;
    assets->GetSendBirdUser("42", true, false);
    // Two failing attempts six seconds apart fit well within the limit of 20.
    ASSERT_TRUE(RunUntil([&] { return RestoredAs().size() == 2; }, 20));
    RunFor(10);
    EXPECT_EQ(RestoredAs(), (std::vector<std::string>{"42", "0000"}));
    EXPECT_TRUE(LandingManager::sendBirdDown);
}

// The restore runs for real against the world: the settings page reopens only from the settings,
// the push prompt follows only a sign-in, the photo goes up again only after a first attempt
// that found none, and "0000" means no chat.
TEST_F(ConnectionLoop, RestoreGetsTheCallersFlagsAndReUploadsOnlyAfterAFirstAttemptWithoutPicture) {
    struct Case {
        int succeedingAttempt;  // 0: every attempt fails
        const char* profileUrl;
        bool fromSettings, fromLogin;
        bool realId;
        bool reUpload;
    };
    // The third row succeeds on the second attempt without a picture, so the real id is restored
    // but nothing is uploaded; the fourth differs in succeeding at once and does upload. The last
    // row falls back to "0000", yet still honours both caller flags.
    const Case cases[] = {
        {1, "", false, true, true, true},  {1, "http://pic", false, true, true, false},
        {2, "", true, false, true, false}, {1, "", true, false, true, true},
        {0, "", true, true, false, false},
    };
    // One world serves all the cases, and each case creates its own account in it.
    auto world = world::MakeWorld(world::WorldOptions{});
    world->Start();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.succeedingAttempt << " '" << c.profileUrl << "'");
        TearDown();
        SetUp();
        engine::Settings::SetWorldBaseUrl(world->BaseUrl());
        autoFail = false;
        Start(R"({"sendBirdAttempts":2})");
        // Removing the id that Start stored, before any frame runs, keeps the start-up run from
        // connecting. The attempts counted below then come only from the explicit GetSendBirdUser
        // call.
        engine::Prefs::DeleteKey(PrefKeys::HasBeenCreatedProfile);
        auto& api = engine::SceneObject::Create("Api").AddComponent<ApiManager>();
        auto& settings = engine::SceneObject::Create("Settings").AddComponent<SettingsPageManager>();
        settings.addPartnerBtn = &engine::SceneObject::Create("AddPartner");
        settings.unpairBtn = &engine::SceneObject::Create("Unpair");
        // The add-partner button starts hidden and the unpair button visible, so a swap of the two
        // shows that the settings page was reopened.
        settings.addPartnerBtn->SetActive(false);
        VelmorClass::User account;
        account.name = "Ana";
        account.data = VelmorClass::UserData{};
        auto created = Await(api.CreateUser(account));
        ASSERT_TRUE(created.Payload);
        std::string id = std::to_string(created.Payload->id);
        ASSERT_TRUE(RunUntil([&] { return assets->isLoaded && landing->checkedAppVersion; }));
        // Taken as a baseline, because the check below is on the prompts added by this run and not
        // on the total.
        int prompts = NotificationManager::Push().PermissionPrompts();
        // The stored account stands in for the chat user when the chat cannot be reached.
        engine::Prefs::SetString(PrefKeys::HasBeenCreatedProfile, id);
        assets->GetSendBirdUser(id, c.fromSettings, c.fromLogin);
        ASSERT_TRUE(RunUntil([&] { return attempts.size() == 1; }));
        if (c.succeedingAttempt == 1) {
            Succeed(0, c.profileUrl);
        } else {
            Fail(0);
            ASSERT_TRUE(RunUntil([&] { return attempts.size() == 2; }, 7));
            if (c.succeedingAttempt == 2) {
                Succeed(1, c.profileUrl);
            } else {
                Fail(1);
            }
        }
        ASSERT_TRUE(RunUntil([&] { return GameData::myUser.has_value(); }));
        // Gives the follow-up steps time to happen, so that the checks for a missing prompt or
        // upload mean something.
        RunFor(1);
        EXPECT_EQ(RestoredAs(), std::vector<std::string>{c.realId ? id : "0000"});
        // Holds in the fallback case too: the chat id is "0000" there, but the account is loaded
        // by the stored id.
        EXPECT_EQ(GameData::myUser->id, created.Payload->id);
        EXPECT_EQ(LandingManager::sendBirdDown, !c.realId);
        // The settings page shows the add-partner button of an account without a partner.
        EXPECT_EQ(settings.addPartnerBtn->activeSelf(), c.fromSettings);
        EXPECT_EQ(settings.unpairBtn->activeSelf(), !c.fromSettings);
        EXPECT_EQ(NotificationManager::Push().PermissionPrompts() - prompts, c.fromLogin ? 1 : 0);
        EXPECT_EQ(log().Contains("[Sendbird update] Updating user with filepath:"), c.reUpload);
    }
    // The last case's scene is taken down before its world stops. The extra SetUp leaves a live
    // fixture for the TearDown that the test framework still calls.
    TearDown();
    SetUp();
    world->Stop();
}

TEST_F(ConnectionLoop, NoStoredAccountLoadsWithoutConnecting) {
    Start(R"({"sendBirdAttempts":2})");
    // Deleting the key after Start works because no frame has run yet.
    engine::Prefs::DeleteKey(PrefKeys::HasBeenCreatedProfile);
    RunFor(15);
    // Having no account still counts as loaded, so start-up does not hang waiting for a chat
    // answer.
    EXPECT_TRUE(assets->isLoaded);
    EXPECT_TRUE(attempts.empty());
}

// The loop through the engine's chat client against the world's chat service.
TEST_F(AppCoreTest, ConnectsThroughTheChatServiceAndRestoresTheRealAccount) {
    world::WorldOptions options;
    auto world = world::MakeWorld(options);
    world->Start();
    engine::Settings::SetWorldBaseUrl(world->BaseUrl());
    engine::Prefs::SetString(PrefKeys::HasBeenCreatedProfile, "42");
    EconomyServices::client.fetchConfig = [](std::string) -> engine::Task<EconomyServices::Fetch> {
        co_return EconomyServices::Fetch{true, "", R"({"sendBirdAttempts":2})"};
    };
    auto& root = engine::SceneObject::Create("App");
    auto& landing = root.AddComponent<LandingManager>();
    root.AddComponent<AddressableManager>();
    root.AddComponent<EconomyServices>();
    EXPECT_TRUE(RunUntil([&] { return log().Contains("userId: "); }, 20));
    // Runs past the six-second mark, so a needless second attempt after the success would show in
    // the restores and in the count of connects.
    RunFor(7);
    std::vector<std::string> restored;
    for (const auto& line : log().Lines()) {
        if (line.text.rfind("userId: ", 0) == 0) restored.push_back(line.text.substr(8));
    }
    EXPECT_EQ(restored, std::vector<std::string>{"42"});
    EXPECT_TRUE(landing.checkedAppVersion);
    EXPECT_EQ(log().Count("[App Steps] SB connected"), 1);
    world->Stop();
    // The base URL is a global setting; resetting it keeps later tests from calling the stopped
    // world.
    engine::Settings::ResetToDefaults();
}
