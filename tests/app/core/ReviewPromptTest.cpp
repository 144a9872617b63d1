// The review prompt: at most once a day per occasion, only while "RateUsTSettings" is on.
#include "support/app/core/AppCoreTest.h"
#include "app/core/AppSettings.h"
#include "app/core/GlobalDataStore.h"
#include "app/core/GooglePlayReviewManager.h"
#include "app/core/PrefKeys.h"
#include "engine/core/Clock.h"
#include "engine/device/Script.h"

namespace {

// Build must run before a test asks for a review, because the remote switch decides whether
// anything happens.
class ReviewPrompt : public AppCoreTest {
  protected:
    void Build(bool rateUs) {
        std::string json = rateUs ? R"({"RateUsTSettings":true})" : R"({"RateUsTSettings":false,"Build":1})";
        // The text is captured by value, since the function stays in the static client after Build
        // has returned.
        EconomyServices::client.fetchConfig = [json](std::string) -> engine::Task<EconomyServices::Fetch> {
            co_return EconomyServices::Fetch{true, "", json};
        };
        auto& root = engine::SceneObject::Create("App");
        root.AddComponent<EconomyServices>();
        root.AddComponent<LudraAnalyticsManager>();
        // A short run on the virtual clock is enough for the answer to arrive and be applied.
        RunFor(0.1);
    }
    int Requests() { return GooglePlayReviewManager::Instance().requests; }
};

}  // namespace

TEST_F(ReviewPrompt, OncePerDayPerOccasionAcrossMidnight) {
    Build(true);
    // The clock starts ten seconds before midnight. The runs of 1 and 15 seconds below bring it to
    // 00:00:06 on 3 March, so the day changes within the test.
    engine::Clock::SetLocal("2026-03-02 23:59:50");
    EXPECT_TRUE(GlobalDataStore::AskForReviewOnce(PrefKeys::LastTimePollRatePopup, "DailyPollClose"));
    // On the first call no day is stored, so parsing fails. That is logged and treated as not yet
    // shown, not as a reason to stop.
    EXPECT_EQ(log().Count("Failed to parse date."), 1);
    // The day is kept in the general form, as every stored moment of the app.
    EXPECT_EQ(engine::Prefs::GetString(PrefKeys::LastTimePollRatePopup), "03/02/2026 00:00:00");
    EXPECT_EQ(engine::Prefs::GetInt(PrefKeys::IOSRequest), 1);
    EXPECT_EQ(EventCount("RateUsNative", "Shown"), 1);
    // The same occasion again today, and another occasion sharing its key: nothing.
    EXPECT_FALSE(GlobalDataStore::AskForReviewOnce(PrefKeys::LastTimePollRatePopup, "DailyPollClose"));
    // The stored key decides, not the occasion's name: DailyPollNudge is refused because
    // DailyPollClose has already used this key today.
    EXPECT_FALSE(GlobalDataStore::AskForReviewOnce(PrefKeys::LastTimePollRatePopup, "DailyPollNudge"));
    EXPECT_EQ(log().Count("Already show the popupToday"), 2);
    // Another occasion prompts once on the same day.
    EXPECT_TRUE(GlobalDataStore::AskForReviewOnce(PrefKeys::LastTimeGameRatePopup, "QuizClose"));
    // The request only finishes in later frames, so its count and log are checked after some time
    // has run.
    RunFor(1);
    EXPECT_EQ(Requests(), 2);
    EXPECT_EQ(log().Count("Review flow completed successfully."), 2);
    // Past midnight the poll occasion prompts again.
    RunFor(15);
    EXPECT_EQ(engine::Clock::TodayLocal(), date::year{2026} / 3 / 3);
    EXPECT_TRUE(GlobalDataStore::AskForReviewOnce(PrefKeys::LastTimePollRatePopup, "DailyPollClose"));
    EXPECT_EQ(log().Count("we didn't show the popup today show it"), 1);
    // The counter is shared by all occasions: two poll prompts and one game prompt make 3.
    EXPECT_EQ(engine::Prefs::GetInt(PrefKeys::IOSRequest), 3);
    EXPECT_EQ(EventCount("RateUsNative", "Shown"), 3);
}

TEST_F(ReviewPrompt, FourthPromptIsAskedButNotReported) {
    Build(true);
    // Starting at 3, this prompt raises the counter to 4 and passes the limit of three. The review
    // is still requested, but the Shown event is not sent.
    engine::Prefs::SetInt(PrefKeys::IOSRequest, 3);
    engine::device::Script::QueueReviewRequestError("PLAY_STORE_NOT_FOUND");
    EXPECT_TRUE(GlobalDataStore::AskForReviewOnce(PrefKeys::LastTimePairRatePopup, "ConnectPopup"));
    EXPECT_EQ(engine::Prefs::GetInt(PrefKeys::IOSRequest), 4);
    EXPECT_EQ(log().Count("Sorry Requests is more than 3 time!"), 1);
    EXPECT_EQ(EventCount("RateUsNative", "Shown"), 0);
    RunFor(1);
    EXPECT_EQ(Requests(), 1);
    EXPECT_EQ(log().Count("Review flow failed: Error requesting review flow: PLAY_STORE_NOT_FOUND"), 1);
}

TEST_F(ReviewPrompt, SwitchedOffRemotelyNothingIsAskedOrStored) {
    Build(false);
    EXPECT_FALSE(GlobalDataStore::AskForReviewOnce(PrefKeys::LastTimePollRatePopup, "DailyPollClose"));
    // Neither the day nor the counter is written, so a prompt refused by the switch does not use
    // up the day once the switch is turned on.
    EXPECT_FALSE(engine::Prefs::HasKey(PrefKeys::LastTimePollRatePopup));
    EXPECT_FALSE(engine::Prefs::HasKey(PrefKeys::IOSRequest));
    EXPECT_TRUE(events.empty());
}

TEST_F(ReviewPrompt, StorePageOpensTheSettingsLinkAndQuits) {
    auto& root = engine::SceneObject::Create("Store");
    auto& store = root.AddComponent<GlobalDataStore>();
    // This works without Build, so opening the store page does not depend on the remote
    // configuration.
    store.OpenGooglePlay();
    auto opened = engine::device::Script::RequestsOf(engine::device::DeviceRequest::Kind::OpenUrl);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].args.at(0), AppSettings::StorePageUrl());
    EXPECT_TRUE(engine::device::Script::QuitRequested());
}
