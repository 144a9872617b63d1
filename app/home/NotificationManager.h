#pragma once
// Sends the couple's pushes through the push service (one template per role) and cancels a
// scheduled one through the service's REST interface. Every send and cancel stands alone.
#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>
#include <tuple>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Task.h"
#include "engine/json/Field.h"

namespace engine::push {
class PushClient;
}

class NotificationManager : public engine::Behaviour {
  public:
    // The service's answer to a send, as read here.
    struct NotificationResponse {
        std::string id;
        int recipients = 0;
        static auto Fields() {
            return std::tuple{VELMOR_JSON_FIELD(NotificationResponse, id),
                              VELMOR_JSON_FIELD(NotificationResponse, recipients)};
        }
    };

    static inline engine::Handle<NotificationManager> Instance;

    void Awake() override { Instance = this; }

    // Sends a push built from `template_id` to `userId` after `delay` seconds. An empty userId is
    // this device's own subscription; an absent one sends nothing. Headings and contents go out
    // as {"en": text} only when not empty; "data" carries {"actionID": actionID}. `action`
    // receives the created notification's id once the service has answered with one. Returns at
    // once; failures are logged only.
    static void SendNotification(std::optional<std::string> userId, std::string template_id,
                                 std::string title, std::string contents, int delay,
                                 std::function<void(std::string)> action, std::string actionID);
    // Cancels `notif_id` unless it is empty; `userId` is not used.
    static void CancelNotification(std::optional<std::string> userId, std::optional<std::string> notif_id);
    // The cancel request: DELETE at the push service's REST interface with its REST key.
    static engine::Task<void> CancelScheduledNotification(std::string notif);
    // This device's push subscription id; none while the device has no subscription yet.
    static std::optional<std::string> GetUserId();

    // The request object SendNotification hands to the push client, keys in the service's order.
    static nlohmann::ordered_json BuildRequest(const std::string& userId, const std::string& template_id,
                                               const std::string& title, const std::string& contents,
                                               int delay, const std::string& actionID);
    // "Tuesday, 03 June 2025 19:15:00": the push service's form of a send-after time (UTC).
    static std::string SendAfterText(int delaySeconds);

    // Gives the automation channel "push send ROLE [ACTIONID]" (this phone sends its partner a
    // push through SendNotification) and "push open [N]" (the N-th newest push received is tapped),
    // and the notification list's own commands.
    static void AddRunnerCommands();

    // The push service's client of this run (one per process, like the device's subscription).
    static engine::push::PushClient& Push();

  private:
    static engine::Task<void> SendTask(nlohmann::ordered_json request, std::string userId,
                                       std::string template_id, std::string title, std::string contents,
                                       std::function<void(std::string)> action);
};
