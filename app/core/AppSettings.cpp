/*
 * Registers the app's typed setting keys with engine::Settings and reads their values back through
 * it. The getters call Declare before they read, directly or by way of Text, so the order in which
 * callers arrive does not matter. Push and attribution getters build the full key from a fixed
 * prefix and the caller's name, which must match a row of the table.
 */
#include "app/core/AppSettings.h"

#include <mutex>

#include "engine/settings/Settings.h"

namespace {

using Type = engine::Settings::Type;

// The app's own settings. Values live in content/settings.default.json, never here.
const engine::Settings::Key kKeys[] = {
    {"push.template.Chat", Type::Text},
    {"push.template.Paired", Type::Text},
    {"push.template.Home", Type::Text},
    {"push.template.OpenGame", Type::Text},
    {"push.template.StreakReminder", Type::Text},
    {"attribution.trackerLink", Type::Text},
    {"attribution.token.AppleStart", Type::Text},
    {"attribution.token.AppleCredential", Type::Text},
    {"attribution.token.AppleFailure", Type::Text},
    {"attribution.token.FacebookReady", Type::Text},
    {"attribution.token.FacebookFailure", Type::Text},
    {"attribution.token.FacebookProfile", Type::Text},
    {"attribution.token.Welcome", Type::Text},
    {"attribution.token.OnboardingStep1", Type::Text},
    {"attribution.token.OnboardingStep2", Type::Text},
    {"attribution.token.OnboardingFinish", Type::Text},
    {"attribution.token.AccountCreated", Type::Text},
    {"attribution.token.PairingComplete", Type::Text},
    {"attribution.token.QuizOpened", Type::Text},
    {"attribution.token.GameOpened", Type::Text},
    {"attribution.token.QuizCompleted", Type::Text},
    {"attribution.token.GameCompleted", Type::Text},
    {"attribution.token.DailyPollOpened", Type::Text},
    {"attribution.token.DailyPollAnswered", Type::Text},
    {"attribution.token.AppleLinkStarted", Type::Text},
    {"attribution.token.AppleLinkFailed", Type::Text},
    {"attribution.token.AppleLinkSucceeded", Type::Text},
    {"attribution.token.FacebookProfileFailed", Type::Text},
    {"attribution.token.FacebookProfileRead", Type::Text},
    {"links.storePage", Type::Text},
    {"links.appleStore", Type::Text},
    {"links.share", Type::Text},
    {"links.supportSite", Type::Text},
    {"links.supportForm", Type::Text},
    {"links.toolService", Type::Text},
    {"links.privacyPolicy", Type::Text},
    {"links.terms", Type::Text},
    {"app.buildNumber", Type::Int},
    {"dev.aids", Type::Bool},
    {"dev.testAccountId", Type::Text},
    {"dev.testAppleId", Type::Text},
    {"dev.accountName", Type::Text},
};

}  // namespace

// std::call_once lets getters on several threads race here: one registers the table and the others
// wait until it is done. The table has static storage, so it outlives the call.
void AppSettings::Declare() {
    static std::once_flag once;
    std::call_once(once, [] { engine::Settings::Declare(kKeys); });
}

std::string AppSettings::Text(std::string_view key) {
    Declare();
    return engine::Settings::GetText(key);
}

// The role is appended without a check: "Chat" becomes "push.template.Chat". It is copied into a
// std::string because a string_view cannot be joined with + to a literal.
std::string AppSettings::PushTemplateId(std::string_view role) { return Text("push.template." + std::string(role)); }

std::string AppSettings::AttributionToken(std::string_view event) {
    return Text("attribution.token." + std::string(event));
}

// Reads a number, so it cannot go through Text and has to declare the keys itself. DeveloperAids
// does the same for its Bool key.
int AppSettings::AppBuildNumber() {
    Declare();
    return engine::Settings::GetInt("app.buildNumber");
}

bool AppSettings::DeveloperAids() {
    Declare();
    return engine::Settings::GetBool("dev.aids");
}
