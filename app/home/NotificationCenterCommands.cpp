// The automation channel's notification command: a row arrives at the home notification list the
// way a partner's shared card brings one, through the real admission rules.
#include <algorithm>
#include <chrono>
#include <optional>
#include <string>

#include "app/core/DateText.h"
#include "app/core/GameData.h"
#include "app/home/HomePage.h"
#include "app/home/NotificationCenter.h"
#include "engine/automation/Runner.h"
#include "engine/core/Clock.h"

namespace {

using engine::automation::Command;
using engine::automation::CommandResult;
using engine::automation::Runner;

constexpr const char* kUsage =
    "usage: notification add KIND ID|today MINUTES_AGO TITLE [ICON [COLOR]] | notification replay ID DAYS "
    "TITLE";

// Gives the number only when it is whole and at least `lowest`: with a lowest of 0, "7" gives 7,
// while "2.5" (the cast makes it 2, which differs), "-1" and text that is no number give none.
std::optional<int> WholeNumber(const std::string& text, int lowest) {
    auto number = Command::Number(text);
    if (!number || *number < lowest || *number != static_cast<int>(*number)) return std::nullopt;
    return static_cast<int>(*number);
}

// Reads the list back through LoadNotifications and compares ids only, so a row that already stood
// under `id` counts too. With no controller or no file the answer is false.
bool Stored(int id) {
    auto* center = NotificationCenter::Instance.Get();
    auto list = center ? center->LoadNotifications() : std::nullopt;
    if (!list) return false;
    return std::any_of(
        list->notifications.begin(), list->notifications.end(),
        [id](const NotificationCenter::Notification& n) { return n.notificationGameId == id; });
}

// The fields both subcommands share. The title is given in English only, the date is the present
// until a caller replaces it, and relationID is 0 while no user data is loaded.
NotificationCenter::Notification NewRow(std::string kind, int id, std::string title) {
    NotificationCenter::Notification row;
    row.notificationType = std::move(kind);
    row.notificationTitle = {{"English", std::move(title)}};
    row.notificationGameId = id;
    row.notificationDate = DateText::GeneralNow();
    row.relationID = GameData::myUser && GameData::myUser->data ? GameData::myUser->data->relation : 0;
    return row;
}

CommandResult Admit(NotificationCenter::Notification row, Runner& runner) {
    auto* center = NotificationCenter::Instance.Get();
    if (!center) return CommandResult::Error("the home notification list is not built yet");
    // Kept before the move below, since `row` must not be read after it.
    const int id = row.notificationGameId;
    center->AddNotification(std::move(row));
    // AddNotification returns nothing and may still be waiting when it does, so the app is stepped
    // for 0.2 seconds and the outcome is then judged by what the list holds.
    runner.stepper().RunFor(0.2);
    if (!Stored(id)) return CommandResult::Error("the list refused the row " + std::to_string(id));
    return CommandResult::Ok("stored the row " + std::to_string(id));
}

CommandResult Add(const Command& c, Runner& runner) {
    // args[0] is the word "add", so 5 arguments are the four required ones and 7 include both the
    // icon and the colour.
    if (c.args.size() < 5 || c.args.size() > 7) return CommandResult::Error(kUsage);
    const std::string& kind = c.args[1];
    std::optional<int> id;
    if (c.args[2] == "today") {
        auto* home = HomePage::Instance.Get();
        if (home && home->todayPoll && home->todayPoll->Payload) id = home->todayPoll->Payload->id;
        if (!id) return CommandResult::Error("today's poll is not loaded");
    } else {
        id = WholeNumber(c.args[2], 0);
    }
    auto minutes = WholeNumber(c.args[3], 0);
    if (!id || !minutes) return CommandResult::Error(kUsage);
    auto row = NewRow(kind, *id, c.args[4]);
    const bool poll = kind == "DailyPoll";
    row.notificationIcon = c.args.size() > 5 ? c.args[5] : poll ? "dailyPoll" : "topicDateNight";
    row.notificationColor = c.args.size() > 6 ? c.args[6] : poll ? "CCD99F" : "AFD038";
    // Replaces the present date from NewRow: 90 minutes ago, sent at 15:00, dates the row 13:30.
    row.notificationDate = DateText::General(engine::Clock::LocalNow() - std::chrono::minutes(*minutes));
    return Admit(std::move(row), runner);
}

// A replay reminder of game ID, due DAYS from today (0: today).
CommandResult Replay(const Command& c, Runner& runner) {
    if (c.args.size() != 4) return CommandResult::Error(kUsage);
    auto id = WholeNumber(c.args[1], 0);
    auto days = WholeNumber(c.args[2], 0);
    if (!id || !days) return CommandResult::Error(kUsage);
    auto row = NewRow("Game", *id, c.args[3]);
    row.isReplay = true;
    row.notificationIcon = "topicRomance";
    row.notificationColor = "FF9776";
    // Only showAt carries the delay; notificationDate stays the moment of the command.
    row.showAt = DateText::LocalDay(*days);
    return Admit(std::move(row), runner);
}

}  // namespace

void NotificationCenter::AddRunnerCommands() {
    // The handler captures nothing and Admit looks the controller up on each call, so the command
    // can be registered before the list is built. The empty check must precede the read of
    // args[0].
    Runner::AddCommand("notification", [](const Command& c, Runner& runner) {
        if (!c.args.empty() && c.args[0] == "add") return Add(c, runner);
        if (!c.args.empty() && c.args[0] == "replay") return Replay(c, runner);
        return CommandResult::Error(kUsage);
    });
}
