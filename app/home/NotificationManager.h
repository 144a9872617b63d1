#pragma once
// Sends the couple's pushes through the push service (one template per role).
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

namespace engine::push {
class PushClient;
}

class NotificationManager : public engine::Behaviour {
  public:
    static inline engine::Handle<NotificationManager> Instance;

    void Awake() override { Instance = this; }

    // The push service's client of this run (made and subscribed on first use, at the settings'
    // address); one per process, like the device's subscription.
    static engine::push::PushClient& Push();
};
