#pragma once
// The app's own settings, declared on the engine's settings reader (engine::Settings) and read
// from the same files: push template ids, attribution tokens, links, the build number and the
// developer aids. Every getter declares the keys first, so no caller has to.
#include <string>
#include <string_view>

class AppSettings {
  public:
    // Declares the app's keys on engine::Settings (once; later calls do nothing). The program
    // calls it before reading its settings file, so the file's app fields are checked with it.
    static void Declare();

    // role: "Chat", "Paired", "Home", "OpenGame" or "StreakReminder".
    static std::string PushTemplateId(std::string_view role);
    // event: AppleStart, AppleCredential, AppleFailure, FacebookReady, FacebookFailure,
    // FacebookProfile, Welcome, OnboardingStep1, OnboardingStep2, OnboardingFinish,
    // AccountCreated, PairingComplete, QuizOpened, GameOpened, QuizCompleted, GameCompleted,
    // DailyPollOpened, DailyPollAnswered, AppleLinkStarted, AppleLinkFailed, AppleLinkSucceeded,
    // FacebookProfileFailed, FacebookProfileRead.
    static std::string AttributionToken(std::string_view event);
    static std::string AttributionTrackerLink() { return Text("attribution.trackerLink"); }

    // Links.
    static std::string StorePageUrl() { return Text("links.storePage"); }
    static std::string AppleStoreUrl() { return Text("links.appleStore"); }
    static std::string ShareLink() { return Text("links.share"); }
    static std::string SupportSiteUrl() { return Text("links.supportSite"); }
    static std::string SupportFormUrl() { return Text("links.supportForm"); }
    static std::string ToolServiceUrl() { return Text("links.toolService"); }
    static std::string PrivacyPolicyUrl() { return Text("links.privacyPolicy"); }
    static std::string TermsUrl() { return Text("links.terms"); }

    // The build.
    static int AppBuildNumber();
    static bool DeveloperAids();
    static std::string DeveloperTestAccountId() { return Text("dev.testAccountId"); }
    static std::string DeveloperTestAppleId() { return Text("dev.testAppleId"); }
    // The account name that switches the debug console off; empty: none does.
    static std::string DeveloperAccountName() { return Text("dev.accountName"); }

  private:
    static std::string Text(std::string_view key);
};
