#pragma once
// Sends the couple's pushes through the push service (one template per role).
#include <nlohmann/json.hpp>

#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Task.h"

namespace engine::push {
class PushClient;
}

class NotificationManager : public engine::Behaviour {
  public:
    static inline engine::Handle<NotificationManager> Instance;

    void Awake() override { Instance = this; }

    // Sends a push built from `template_id` to `userId` (empty: this device's own subscription id)
    // after `delay` seconds; headings and contents go out as {"en": text} only when not empty, and
    // "data" carries {"actionID": actionID}. `action` receives the sent notification's id.
    // Returns at once; failures are logged only.
    static void SendNotification(std::string userId, std::string template_id, std::string title,
                                 std::string contents, int delay, std::function<void(std::string)> action,
                                 std::string actionID);
    // "Tuesday, 03 June 2025 19:15:00": the push service's form of a send-after time (UTC).
    static std::string SendAfterText(int delaySeconds);

    // The push service's client of this run (made and subscribed on first use, at the settings'
    // address); one per process, like the device's subscription.
    static engine::push::PushClient& Push();

  private:
    static engine::Task<void> SendTask(nlohmann::ordered_json request, std::function<void(std::string)> action);
};
