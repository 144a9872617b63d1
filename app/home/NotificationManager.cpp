#include "app/home/NotificationManager.h"

#include <date/date.h>

#include "app/core/OnlineClients.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"

std::string NotificationManager::SendAfterText(int delaySeconds) {
    auto at = std::chrono::floor<std::chrono::seconds>(engine::Clock::UtcNow() + std::chrono::seconds(delaySeconds));
    return date::format("%A, %d %B %Y %H:%M:%S", at);
}

void NotificationManager::SendNotification(std::string userId, std::string template_id, std::string title,
                                           std::string contents, int delay,
                                           std::function<void(std::string)> action, std::string actionID) {
    auto& push = OnlineClients::Push();
    if (userId.empty()) userId = push.SubscriptionId().value_or("");
    if (userId.empty()) {
        engine::Log::Info("!!!!! trying to send notification and the userId is null !!!!!");
        return;
    }
    nlohmann::ordered_json request{{"template_id", template_id}};
    if (!title.empty()) request["headings"] = {{"en", title}};
    if (!contents.empty()) request["contents"] = {{"en", contents}};
    request["include_player_ids"] = nlohmann::ordered_json::array({userId});
    request["data"] = {{"actionID", actionID}};
    request["send_after"] = SendAfterText(delay);
    SendTask(std::move(request), std::move(action));
}

engine::Task<void> NotificationManager::SendTask(nlohmann::ordered_json request,
                                                 std::function<void(std::string)> action) {
    auto sent = co_await OnlineClients::Push().PostNotification(std::move(request));
    if (!sent.Ok()) {
        engine::Log::Warning("push notification not sent: {}", sent.error.value_or(""));
        co_return;
    }
    if (action) action(sent.value->id);
}

engine::push::PushClient& NotificationManager::Push() { return OnlineClients::Push(); }
