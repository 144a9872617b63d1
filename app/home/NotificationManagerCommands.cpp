// The automation channel's push commands: this phone sends its partner a push through the real
// sender, or a person taps one of the pushes this phone received.
#include <algorithm>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "app/core/AppSettings.h"
#include "app/core/GameData.h"
#include "app/home/NotificationCenter.h"
#include "app/home/NotificationManager.h"
#include "engine/automation/Runner.h"
#include "engine/core/Time.h"
#include "engine/push/PushClient.h"

namespace {

using engine::automation::Command;
using engine::automation::CommandResult;
using engine::automation::Runner;

constexpr const char* kUsage = "usage: push send ROLE [ACTIONID] | push open [N]";
constexpr double kAnswerLimitSeconds = 10;
constexpr std::string_view kRoles[] = {"Chat", "Paired", "Home", "OpenGame", "StreakReminder"};

// Starts the real send, then steps the app until the callback brings an id. SendNotification
// reports failures only to the log, so a failed send shows up here as a wait that runs out.
CommandResult Send(const Command& c, Runner& runner) {
    // args[0] is the word "send", so two or three entries mean ROLE without or with ACTIONID.
    if (c.args.size() < 2 || c.args.size() > 3) return CommandResult::Error(kUsage);
    const std::string& role = c.args[1];
    // Only the roles the settings declare: asking them for another is a programming error.
    const bool known = std::find(std::begin(kRoles), std::end(kRoles), role) != std::end(kRoles);
    std::string templateId = known ? AppSettings::PushTemplateId(role) : std::string();
    // Reached by an unknown role and also by a known one whose template id is empty.
    if (templateId.empty()) return CommandResult::Error("no push template for the role \"" + role + "\"");
    if (!GameData::myPartner || !GameData::myPartner->data || !GameData::myPartner->data->oneSignalId ||
        GameData::myPartner->data->oneSignalId->empty()) {
        return CommandResult::Error("this phone knows no push id of a partner");
    }
    std::string actionID = c.args.size() == 3 ? c.args[2] : "0";
    // Only a Chat push carries a heading, the user's name. In the other cases the title stays
    // empty and BuildRequest leaves "headings" out.
    std::string title = role == "Chat" && GameData::myUser ? GameData::myUser->name.value_or("") : "";
    // Shared between this function and the callback, so an answer that arrives after the time
    // limit still writes to live memory and not to a finished stack frame.
    auto sent = std::make_shared<std::optional<std::string>>();
    NotificationManager::SendNotification(
        GameData::myPartner->data->oneSignalId, templateId, title, "", 1,
        [sent](std::string id) { *sent = id; }, actionID);
    const double start = engine::Time::unscaledTime;
    while (!*sent) {
        double waited = engine::Time::unscaledTime - start;
        // Each step gets only the time that is left: after 4 seconds of waiting, Step receives 6.
        if (waited >= kAnswerLimitSeconds || !runner.stepper().Step(kAnswerLimitSeconds - waited)) {
            return CommandResult::Error("the push service did not take the " + role + " push");
        }
    }
    return CommandResult::Ok("sent " + role + " push " + **sent);
}

CommandResult Open(const Command& c, Runner& runner) {
    if (c.args.size() > 2) return CommandResult::Error(kUsage);
    int n = 1;
    if (c.args.size() == 2) {
        auto number = Command::Number(c.args[1]);
        // The cast drops the fraction, so 2.5 becomes 2, differs from the input and is refused.
        if (!number || *number < 1 || *number != static_cast<int>(*number)) {
            return CommandResult::Error("N must be a whole number from 1");
        }
        n = static_cast<int>(*number);
    }
    auto received = NotificationManager::Push().Received();
    // Must come before the indexing below: size() - n is unsigned and would wrap around if n were
    // larger.
    if (static_cast<int>(received.size()) < n) {
        return CommandResult::Error("this phone has received " + std::to_string(received.size()) + " pushes");
    }
    // The newest push is last in the list: of 5 received, N = 1 is index 4 and N = 2 is index 3.
    const auto& push = received[received.size() - n];
    if (!NotificationManager::Push().OpenNotification(push.id)) {
        return CommandResult::Error("the push " + push.id + " cannot be opened");
    }
    // The library's thread hands the routing to the UI thread; the stepper waits for it, and a
    // few frames let it run.
    runner.stepper().RunFor(0.1);
    return CommandResult::Ok("opened push " + push.id + " (template " + push.templateId + ")");
}

}  // namespace

void NotificationManager::AddRunnerCommands() {
    Runner::AddCommand("push", [](const Command& c, Runner& runner) {
        // The emptiness test guards args[0]; a bare "push" falls through to the usage text.
        if (!c.args.empty() && c.args[0] == "send") return Send(c, runner);
        if (!c.args.empty() && c.args[0] == "open") return Open(c, runner);
        return CommandResult::Error(kUsage);
    });
    NotificationCenter::AddRunnerCommands();
}
