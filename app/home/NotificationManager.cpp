/*
 * Turns a push into a JSON request, posts it through the push client and hands the created id to
 * the caller's callback; a cancel goes out as an HTTP DELETE instead. SendNotification settles the
 * recipient and builds the request before SendTask posts it, so the send-after time counts from
 * the call. Both network steps are coroutines that are not awaited here, so their outcome shows
 * only in the log and, for a send, in the callback.
 */
#include "app/home/NotificationManager.h"

#include <date/date.h>

#include "app/core/HttpUtility.h"
#include "app/core/OnlineClients.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/json/Mapper.h"
#include "engine/net/HttpClient.h"
#include "engine/settings/Settings.h"

std::string NotificationManager::SendAfterText(int delaySeconds) {
    // Whole seconds are needed because %S prints a fraction for finer time points. With a delay of
    // 1 at 19:14:59.6, the sum 19:15:00.6 is cut to 19:15:00.
    auto at = std::chrono::floor<std::chrono::seconds>(engine::Clock::UtcNow() +
                                                       std::chrono::seconds(delaySeconds));
    return date::format("%A, %d %B %Y %H:%M:%S", at);
}

std::optional<std::string> NotificationManager::GetUserId() { return Push().SubscriptionId(); }

nlohmann::ordered_json NotificationManager::BuildRequest(const std::string& userId,
                                                         const std::string& template_id,
                                                         const std::string& title,
                                                         const std::string& contents, int delay,
                                                         const std::string& actionID) {
    // ordered_json keeps keys in the order they are first assigned, so moving a line here moves
    // its key in the request.
    nlohmann::ordered_json request;
    request["template_id"] = template_id;
    if (!title.empty()) request["headings"]["en"] = title;
    if (!contents.empty()) request["contents"]["en"] = contents;
    request["include_player_ids"] = nlohmann::ordered_json::array({userId});
    request["data"]["actionID"] = actionID;
    request["send_after"] = SendAfterText(delay);
    return request;
}

void NotificationManager::SendNotification(std::optional<std::string> userId, std::string template_id,
                                           std::string title, std::string contents, int delay,
                                           std::function<void(std::string)> action, std::string actionID) {
    // Only an empty id is swapped for this device's own; an absent one falls through to the return
    // below. The lookup can itself come back without an id, so both cases are tested again.
    if (userId && userId->empty()) userId = GetUserId();
    if (!userId || userId->empty()) {
        engine::Log::Info("!!!!! trying to send notification and the userId is null !!!!!");
        return;
    }
    // Subscription ids identify a person's device: debug level only.
    engine::Log::Debug("Sending push notification with userId: {}", *userId);
    auto request = BuildRequest(*userId, template_id, title, contents, delay, actionID);
    engine::Log::Info("Set notification template {} in {} seconds.", template_id, delay);
    SendTask(std::move(request), *userId, std::move(template_id), std::move(title), std::move(contents),
             std::move(action));
}

// Parameters are taken by value because the coroutine can resume after SendNotification has
// returned, when references to its strings would dangle.
engine::Task<void> NotificationManager::SendTask(nlohmann::ordered_json request, std::string userId,
                                                 std::string template_id, std::string title,
                                                 std::string contents,
                                                 std::function<void(std::string)> action) {
    auto sent = co_await Push().PostNotification(std::move(request));
    if (!sent.Ok()) {
        engine::Log::Error("An error occurred while sending the notification: {}", sent.error.value_or(""));
        co_return;
    }
    const auto& answer = sent.value->raw;
    // Catches null, {} and [] answers. One such as {"id":""} gets past here and is stopped by the
    // id test after parsing.
    if (answer.is_null() || answer.empty()) {
        engine::Log::Debug(
            "Error! sending notification, userId: {}, templateId: {}, title: {}, content: {}, {}", userId,
            template_id, title, contents, Push().Describe());
        co_return;
    }
    std::string json = answer.dump();
    // Logged only now that the service has answered with a notification.
    engine::Log::Info("Notification sent successfully: {}", json);
    engine::Log::Debug("notification response: {}", json);
    engine::Log::Debug("Notification response = {}", json);
    engine::Log::Info("Onesignla log level: {}", engine::push::PushLogLevelName(Push().LogLevel()));
    auto read = engine::json::FromJson<NotificationResponse>(json);
    // Joins two outcomes: a failed read, which brings its own error text, and a good read without
    // an id, which has none and gets a fixed one. The callback runs in neither case.
    if (!read.Ok() || !read.value || read.value->id.empty()) {
        engine::Log::Warning("Failed to deserialize JSON: {}",
                             read.Ok() ? std::string("the answer names no notification") : read.error);
        co_return;
    }
    engine::Log::Info("Notification send!");
    if (action) action(read.value->id);
}

void NotificationManager::CancelNotification(std::optional<std::string> /*userId*/,
                                             std::optional<std::string> notif_id) {
    if (!notif_id || notif_id->empty()) return;
    // The id is copied into the coroutine, which still needs it for the log lines after the
    // response.
    CancelScheduledNotification(*notif_id);
}

engine::Task<void> NotificationManager::CancelScheduledNotification(std::string notif) {
    std::string url = engine::Settings::PushBaseUrl() + "/api/v1/notifications/" +
                      engine::net::PercentEncode(notif) +
                      "?app_id=" + engine::net::PercentEncode(engine::Settings::PushAppId());
    // The REST key travels only in the header; it is never logged.
    std::map<std::string, std::string> headers{{"Authorization", "Basic " + engine::Settings::PushRestKey()}};
    auto response = co_await HttpUtility::DeleteAsync(std::move(url), headers, false, false);
    // Both tests must hold: a response marked Success with a code of 300 or more still counts as a
    // failed cancel.
    if (response.Success && response.ResponseCode < 300) {
        engine::Log::Info("Canceled notification {} successfuly", notif);
    } else {
        engine::Log::Warning("Error cancel notif with id: {} - with error: {}", notif, response.Message);
    }
}

engine::push::PushClient& NotificationManager::Push() { return OnlineClients::Push(); }
