// Remote configuration: defaults, the retry of a failed or empty fetch and the no-connection
// hand-over, on the virtual clock.
#include <cmath>
#include <string>
#include <vector>

#include "support/app/core/AppCoreTest.h"
#include "app/core/AddressableManager.h"
#include "app/home/WaitingManager.h"
#include "engine/core/Time.h"

namespace {

// Script must be called before Build, because the components fetch through the function it
// installs. Nothing is fetched until the clock runs, so a test can look at the state before the
// first fetch or add more objects after Build.
class RemoteConfig : public AppCoreTest {
  protected:
    // Answers the fetches in turn from `answers`; the last one repeats.
    void Script(std::vector<EconomyServices::Fetch> answers) {
        answers_ = std::move(answers);
        // The function is stored in a static client but captures this fixture, so it must not be
        // called after the fixture is gone.
        EconomyServices::client.fetchConfig = [this](std::string) -> engine::Task<EconomyServices::Fetch> {
            // Times are rounded to a tenth of a second so that small frame offsets vanish and the
            // doubles can be compared exactly; 2.04 is kept as 2.0.
            fetchTimes.push_back(std::round(engine::Time::unscaledTime * 10) / 10);
            // The time was added just before, so the first fetch has index 0. With three answers,
            // the fourth fetch gives min(3, 2) = 2, the last one again. The list must not be
            // empty, because its size minus one would wrap around.
            size_t i = std::min(fetchTimes.size() - 1, answers_.size() - 1);
            co_return answers_[i];
        };
    }
    void Build() {
        auto& root = engine::SceneObject::Create("App");
        landing = &root.AddComponent<LandingManager>();
        waiting = &root.AddComponent<WaitingManager>();
        assets = &root.AddComponent<AddressableManager>();
        config = &root.AddComponent<EconomyServices>();
        waiting->ShowWaiting(false);
    }

    std::vector<double> fetchTimes;
    LandingManager* landing = nullptr;
    WaitingManager* waiting = nullptr;
    AddressableManager* assets = nullptr;
    EconomyServices* config = nullptr;

  private:
    std::vector<EconomyServices::Fetch> answers_;
};

const EconomyServices::Fetch kFailed{false, "network down", ""};

}  // namespace

TEST_F(RemoteConfig, EveryKeyHasItsDefaultWhenMissingOrNeverFetched) {
    // The key is one the app does not ask for. A plain "{}" would not do here, because an empty
    // configuration counts as a failed fetch and is retried.
    Script({{true, "", R"({"unrelated":1})"}});
    Build();
    // The first pass checks the look-ups before the clock has moved, the second after a fetch that
    // lacks the keys. Both must give the same defaults.
    for (bool fetched : {false, true}) {
        SCOPED_TRACE(fetched);
        if (fetched) RunFor(1);
        for (const char* key :
             {"debugger", "RateUsTSettings", "sendBirdDown", "settingsLoginOverride", "softContent"}) {
            EXPECT_FALSE(config->GetRemoteBool(key)) << key;
        }
        for (const char* key :
             {"Build", "sendBirdAttempts", "replayNotificationQueue", "subCategory", "toDay"}) {
            EXPECT_EQ(config->GetRemoteInt(key), 0) << key;
        }
        for (const char* key : {"ReplayGames", "poleIds", "targetGame"}) {
            EXPECT_EQ(config->GetRemoteJson(key), "{}") << key;
        }
        EXPECT_EQ(config->GetRemoteString("anything"), "");
        EXPECT_EQ(config->GetRemoteFloat("anything"), 0.0f);
        EXPECT_FALSE(config->GetRemoteWeekdayEntry("poleIds", 0));
        EXPECT_FALSE(MainManager::replayGames.isActive);
        EXPECT_EQ(config->buildNumber, 0);
    }
}

TEST_F(RemoteConfig, AppliesValuesAndStartsTheAssetLoad) {
    Script({{true, "",
             R"({"Build":7,"ReplayGames":{"isActive":true,"days":3,"askLaterNotification":1},)"
             R"("poleIds":[11,12,13,14,15,16,17],"targetGame":"[1,2,3]","sendBirdAttempts":5})"}});
    Build();
    RunFor(1);
    EXPECT_TRUE(config->loaded);
    EXPECT_EQ(config->buildNumber, 7);
    EXPECT_TRUE(MainManager::replayGames.isActive);
    EXPECT_EQ(MainManager::replayGames.days, 3);
    EXPECT_EQ(MainManager::replayGames.askLaterNotification, 1);
    // Weekday indexes run from 0 to 6, so 6 picks the seventh entry of poleIds, which is 17.
    EXPECT_EQ(config->GetRemoteWeekdayEntry("poleIds", 6).value_or(0), 17);
    // The asset manager takes its number of attempts from sendBirdAttempts, so the configuration
    // must be applied before the load starts.
    EXPECT_EQ(assets->attemptNumber, 5);
    EXPECT_TRUE(assets->isLoaded);
    // A weekly list shorter than seven gives nothing, with a warning.
    EXPECT_FALSE(config->GetRemoteWeekdayEntry("targetGame", 1));
    EXPECT_EQ(log().Count("has no entry for weekday", engine::LogLevel::Warning), 1);
}

TEST_F(RemoteConfig, FailedFetchIsRetriedAfterTwoFourAndEightSecondsThenShowsNoConnection) {
    Script({kFailed});
    Build();
    RunFor(30);
    // The waits of 2, 4 and 8 seconds add up to offsets of 2, 6 and 14 from the first fetch. They
    // are measured from that fetch because its own time depends on the frames before it.
    EXPECT_EQ(fetchTimes,
              (std::vector<double>{fetchTimes[0], fetchTimes[0] + 2, fetchTimes[0] + 6, fetchTimes[0] + 14}));
    // Each of the four fetches logs its failure, the last one included, before the no-connection
    // screen takes over from the waiting one.
    EXPECT_EQ(log().Count("Failed to load the RC we need to retry!!!", engine::LogLevel::Error), 4);
    EXPECT_FALSE(config->loaded);
    EXPECT_FALSE(assets->isLoaded);
    EXPECT_TRUE(landing->noConnectionShown);
    EXPECT_FALSE(waiting->IsShowing());
    // Every look-up gives its default after the failed fetches.
    EXPECT_FALSE(config->GetRemoteBool("RateUsTSettings"));
    EXPECT_EQ(config->GetRemoteInt("sendBirdAttempts"), 0);
    EXPECT_EQ(config->GetRemoteJson("poleIds"), "{}");
    EXPECT_FALSE(MainManager::replayGames.isActive);
    EXPECT_EQ(config->buildNumber, 0);
}

TEST_F(RemoteConfig, EmptyConfigurationIsRetriedAndALaterOneStartsUp) {
    // The first answer is marked as successful but holds no keys, and it is retried just like the
    // real failure after it. The third one ends the retries, so no fourth fetch follows.
    Script({{true, "", "{}"}, kFailed, {true, "", R"({"Build":2})"}});
    Build();
    RunFor(30);
    EXPECT_EQ(fetchTimes.size(), 3u);
    EXPECT_TRUE(config->loaded);
    EXPECT_TRUE(assets->isLoaded);
    EXPECT_FALSE(landing->noConnectionShown);
    EXPECT_EQ(log().Count("[App Steps] LGS connected"), 1);
}

TEST_F(RemoteConfig, MissingOrMalformedReplayGamesResetsAnEarlierValue) {
    // The three answers cover a missing key, a value of the wrong type and a record with a field
    // of the wrong type. None of them may leave part of the old value behind.
    for (const char* answer : {R"({"Build":1})", R"({"Build":1,"ReplayGames":"not a record"})",
                               R"({"Build":1,"ReplayGames":{"isActive":"yes"}})"}) {
        SCOPED_TRACE(answer);
        // Each case gets a fresh set-up within the one test. The old value is put in place after
        // SetUp, so only the fetch that follows can have reset it.
        TearDown();
        SetUp();
        MainManager::replayGames = {true, 3, 1};
        Script({{true, "", answer}});
        Build();
        RunFor(1);
        EXPECT_TRUE(config->loaded);
        EXPECT_FALSE(MainManager::replayGames.isActive);
        EXPECT_EQ(MainManager::replayGames.days, 0);
        EXPECT_EQ(MainManager::replayGames.askLaterNotification, 0);
    }
}

TEST_F(RemoteConfig, DebuggerSwitchShowsTheConsoleAndTheTestingText) {
    for (bool on : {false, true}) {
        SCOPED_TRACE(on);
        TearDown();
        SetUp();
        Script({{true, "", on ? R"({"debugger":true})" : R"({"debugger":false,"Build":1})"}});
        Build();
        // The console and the text are made after Build but before the clock runs, so they are in
        // place when the answer arrives. Both start hidden, which lets the switched-off case show
        // that nothing turned them on.
        auto& console = landing->object().CreateChild("DebuggerCanvas");
        console.SetActive(false);
        landing->debuggerCanvas = &console;
        auto& main = landing->object().AddComponent<MainManager>();
        auto& testing = landing->object().CreateChild("TestingInfo");
        testing.SetActive(false);
        main.testingInfoText = &testing;
        RunFor(1);
        EXPECT_EQ(console.activeSelf(), on);
        EXPECT_EQ(testing.activeSelf(), on);
    }
}
